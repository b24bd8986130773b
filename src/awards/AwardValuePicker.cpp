#include "awards/AwardValuePicker.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

AwardValuePicker::AwardValuePicker(const QString& name, const QString& award,
                                   const QList<QPair<QString, QString>>& items, const QString& separator,
                                   const QString& value, QWidget* parent)
    : QDialog(parent), award_(award), items_(items) {
    setObjectName(name);
    setWindowTitle(award);
    AwardsValue.setObjectName(QStringLiteral("AwardsValue"));
    AwardsValue.setEditable(true);
    AwardsValue.setMaxVisibleItems(20);
    AwardsValue.setInsertPolicy(QComboBox::NoInsert);
    for (const auto& [key, description] : items)
        AwardsValue.addItem(description.isEmpty() ? key : key + separator + description, key);
    const int current = AwardsValue.findData(value);
    AwardsValue.setCurrentIndex(current);
    if (current < 0)
        AwardsValue.setEditText(value);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* clear = buttons->addButton(QStringLiteral("Clear"), QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, [this] {
        AwardsValue.setCurrentIndex(-1);
        AwardsValue.setEditText(QString());
    });
    connect(&AwardsValue, &QComboBox::editTextChanged, this, &AwardValuePicker::ShowDescription);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&AwardsValue);
    layout->addWidget(buttons);
}

QString AwardValuePicker::Value() const {
    const int index = AwardsValue.currentIndex();
    if (index >= 0 && AwardsValue.itemText(index) == AwardsValue.currentText())
        return AwardsValue.itemData(index).toString();
    return AwardsValue.currentText().trimmed();
}

void AwardValuePicker::ShowDescription() {
    const QString text = Value();
    if (text.isEmpty()) {
        setWindowTitle(award_);
        return;
    }
    QString description;
    for (const auto& [key, value] : items_) {
        if (key == text)
            description = value;
    }
    setWindowTitle(description.isEmpty() ? text : text + QLatin1Char('=') + description);
}
