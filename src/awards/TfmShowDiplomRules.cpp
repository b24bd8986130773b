#include "awards/TfmShowDiplomRules.h"

#include <QFormLayout>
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

void TfmShowDiplomRules::SetColours(const QColor& worked, const QColor& confirmed) {
    worked_ = worked;
    confirmed_ = confirmed;
}

void TfmShowDiplomRules::Fill(const AwardDistrictTree& tree, const QString& fieldName, const QString& currentValue) {
    TreeView1.clear();
    setWindowTitle(fieldName);
    for (const AwardDistrictTree::Branch& branch : tree.Branches) {
        auto* root = new QTreeWidgetItem(&TreeView1, {branch.Description});
        for (const AwardDistrictTree::Item& item : branch.Items) {
            auto* node = new QTreeWidgetItem(root, {item.Text()});
            if (item.Status.startsWith(QLatin1String("Cfm")))
                node->setBackground(0, confirmed_);
            else if (item.Status.startsWith(QLatin1String("Wkd")))
                node->setBackground(0, worked_);
        }
    }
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
