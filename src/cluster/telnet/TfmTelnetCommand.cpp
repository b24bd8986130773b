#include "cluster/telnet/TfmTelnetCommand.h"

#include "cluster/telnet/TelnetCommandList.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// A list this short drops down whole.
constexpr int kWholeListRows = 49;
constexpr int kDropDownRows = 20;
} // namespace

TfmTelnetCommand::TfmTelnetCommand(const QString& listPath, QWidget* parent)
    : QDialog(parent), listPath_(listPath) {
    setObjectName(QStringLiteral("TfmTelnetCommand"));
    setWindowTitle(QStringLiteral("Telnet Command"));
    ComboBox1.setObjectName(QStringLiteral("ComboBox1"));
    TelnetCommand.setObjectName(QStringLiteral("TelnetCommand"));
    EditButton.setObjectName(QStringLiteral("EditButton"));
    EditPanel.setObjectName(QStringLiteral("EditPanel"));
    EditMemo.setObjectName(QStringLiteral("EditMemo"));
    ComboBox1.setEditable(true);
    ComboBox1.setInsertPolicy(QComboBox::NoInsert);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Command"), &ComboBox1);
    form->addRow(QString(), &TelnetCommand);
    layout->addLayout(form);
    layout->addWidget(&EditButton, 0, Qt::AlignLeft);
    auto* edit = new QVBoxLayout(&EditPanel);
    edit->setContentsMargins(0, 0, 0, 0);
    edit->addWidget(&EditMemo);
    auto* editButtons = new QHBoxLayout;
    editButtons->addStretch(1);
    editButtons->addWidget(&EditSave);
    editButtons->addWidget(&EditCancel);
    edit->addLayout(editButtons);
    layout->addWidget(&EditPanel, 1);
    EditPanel.hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&EditButton, &QPushButton::clicked, this, [this] {
        EditMemo.setPlainText(Commands().join(QLatin1Char('\n')));
        EditPanel.show();
    });
    connect(&EditSave, &QPushButton::clicked, this, [this] {
        EditPanel.hide();
        SetCommands(EditMemo.toPlainText().split(QLatin1Char('\n')));
        ComboBox1.showPopup();
    });
    connect(&EditCancel, &QPushButton::clicked, &EditPanel, &QWidget::hide);
    SetCommands(TelnetCommandList::Load(listPath_));
}

void TfmTelnetCommand::SetCommands(QStringList commands) {
    commands.sort(Qt::CaseInsensitive);
    const QString text = ComboBox1.currentText();
    ComboBox1.clear();
    ComboBox1.addItems(commands);
    ComboBox1.setCurrentText(text);
    ComboBox1.setMaxVisibleItems(commands.size() <= kWholeListRows ? std::max<int>(1, commands.size())
                                                                   : kDropDownRows);
}

QStringList TfmTelnetCommand::Commands() const {
    QStringList commands;
    for (int i = 0; i < ComboBox1.count(); ++i)
        commands << ComboBox1.itemText(i);
    return commands;
}

QString TfmTelnetCommand::CommandText() const {
    return ComboBox1.currentText() + QLatin1Char(' ') + TelnetCommand.text();
}

void TfmTelnetCommand::done(int result) {
    TelnetCommandList::Save(listPath_, Commands());
    EditPanel.hide();
    QDialog::done(result);
}
