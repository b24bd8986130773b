#include "awards/TfmShowDiplomRules.h"

#include "widgets/ColorRef.h"
#include "widgets/EventFilterRemoval.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

TfmShowDiplomRules::TfmShowDiplomRules(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfmShowDiplomRules"));
    setWindowTitle(QStringLiteral("Show Diplom Rules"));
    resize(620, 480);
    TreeView1.setHeaderHidden(true);
    TreeView1.setIndentation(19);
    TreeView1.setFont(QFont(QStringLiteral("Monospace")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&TreeView1, 1);
    auto* find = new QFormLayout;
    find->addRow(QStringLiteral("Find"), &eKey);
    find->addRow(QStringLiteral("Find"), &eDescription);
    layout->addLayout(find);
    RzBitBtn1.setText(QStringLiteral("Edit color for \"Wkd\""));
    RzBitBtn2.setText(QStringLiteral("Edit color for \"Cfm\""));
    RzBitBtn1.SetColorRef(DefaultWorkedColor);
    RzBitBtn2.SetColorRef(DefaultConfirmedColor);
    auto* colours = new QHBoxLayout;
    colours->addWidget(&RzBitBtn1);
    colours->addWidget(&RzBitBtn2);
    colours->addStretch();
    layout->addLayout(colours);
    for (ColorButton* button : {&RzBitBtn1, &RzBitBtn2}) {
        // Enter in the search fields chooses; the buttons must not take it as a default.
        button->setAutoDefault(false);
        connect(button, &ColorButton::ColorChanged, this, [this] {
            Shade();
            emit ColoursChanged(RzBitBtn1.ColorRef(), RzBitBtn2.ColorRef());
        });
    }
    for (QWidget* w : {static_cast<QWidget*>(&TreeView1), static_cast<QWidget*>(&eKey),
                       static_cast<QWidget*>(&eDescription)})
        w->installEventFilter(this);
    connect(&TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(&eKey, &QLineEdit::textEdited, this, [this](const QString& typed) {
        SelectFirst([typed](const QString& text) { return text.toUpper().startsWith(typed.toUpper()); });
    });
    connect(&eDescription, &QLineEdit::textEdited, this, [this](const QString& typed) {
        SelectFirst([typed](const QString& text) {
            return text.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(1).toUpper().startsWith(typed.toUpper());
        });
    });
}

TfmShowDiplomRules::~TfmShowDiplomRules() {
    RemoveEventFilters(*this);
}

void TfmShowDiplomRules::SetColours(int workedColorRef, int confirmedColorRef) {
    RzBitBtn1.SetColorRef(workedColorRef);
    RzBitBtn2.SetColorRef(confirmedColorRef);
    Shade();
}

// Items worked or confirmed take the shade of their standing.
void TfmShowDiplomRules::Shade() {
    const QColor worked = ColorFromColorRef(RzBitBtn1.ColorRef());
    const QColor confirmed = ColorFromColorRef(RzBitBtn2.ColorRef());
    for (QTreeWidgetItemIterator it(&TreeView1); *it; ++it) {
        const QString status = (*it)->data(0, Qt::UserRole).toString();
        if (status.contains(QLatin1String("Cfm")))
            (*it)->setBackground(0, confirmed);
        else if (status.contains(QLatin1String("Wkd")))
            (*it)->setBackground(0, worked);
        else
            (*it)->setBackground(0, QBrush());
    }
}

void TfmShowDiplomRules::Fill(const AwardDistrictTree& tree, const QString& fieldName, const QString& currentValue) {
    TreeView1.clear();
    setWindowTitle(fieldName);
    for (const AwardDistrictTree::Branch& branch : tree.Branches) {
        auto* root = new QTreeWidgetItem(&TreeView1, {branch.Description});
        for (const AwardDistrictTree::Item& item : branch.Items) {
            auto* node = new QTreeWidgetItem(root, {item.Text()});
            node->setData(0, Qt::UserRole, item.Status);
        }
    }
    Shade();
    if (tree.Branches.size() == 1)
        TreeView1.expandAll();
    const QString current = currentValue.toUpper();
    SelectFirst([current](const QString& text) { return text.toUpper().startsWith(current); });
}

void TfmShowDiplomRules::SelectFirst(const std::function<bool(const QString& text)>& matches) {
    for (QTreeWidgetItemIterator it(&TreeView1); *it; ++it) {
        if (matches((*it)->text(0))) {
            TreeView1.setCurrentItem(*it);
            TreeView1.scrollToItem(*it);
            return;
        }
    }
}

QString TfmShowDiplomRules::ChosenValue() const {
    const QTreeWidgetItem* item = TreeView1.currentItem();
    if (!item || !item->parent())
        return {};
    return item->text(0).left(25).trimmed();
}

bool TfmShowDiplomRules::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
