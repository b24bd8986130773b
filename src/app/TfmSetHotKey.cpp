#include "app/TfmSetHotKey.h"

#include <QAction>
#include <QGridLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>

TfmSetHotKey::TfmSetHotKey(const std::array<QAction*, 3>& actions, QWidget* parent)
    : QDialog(parent), actions_(actions) {
    setObjectName(QStringLiteral("fmSetHotKey"));
    setWindowTitle(QStringLiteral("Set HotKey"));
    auto* grid = new QGridLayout(this);
    const QString captions[] = {QStringLiteral("Save Qso"), QStringLiteral("Clear new QSO\n(Pause/Break or)"),
                                QStringLiteral("Change Rig")};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(captions[row], this), row, 0);
        HotKeys[row] = new QKeySequenceEdit(this);
        HotKeys[row]->setObjectName(QStringLiteral("HotKey%1").arg(row + 1));
        HotKeys[row]->setEnabled(false);
        if (actions_[row])
            HotKeys[row]->setKeySequence(actions_[row]->shortcut());
        grid->addWidget(HotKeys[row], row, 1);
        Buttons[row] = new QPushButton(QStringLiteral("Edit"), this);
        Buttons[row]->setObjectName(QStringLiteral("Button%1").arg(row + 1));
        Buttons[row]->setProperty("tag", 0);
        Buttons[row]->setEnabled(actions_[row] != nullptr);
        grid->addWidget(Buttons[row], row, 2);
        connect(Buttons[row], &QPushButton::clicked, this, [this, row] { ButtonClick(row + 1); });
        connect(HotKeys[row], &QKeySequenceEdit::keySequenceChanged, this,
                [this, row] { KeyChanged(row + 1); });
    }
}

void TfmSetHotKey::KeyChanged(int row) {
    QKeySequenceEdit* edit = HotKeys[row - 1];
    const QKeySequence typed = edit->keySequence();
    if (typed.isEmpty())
        return;
    // One key combination per row; a refused one becomes Alt and the key.
    const QKeySequence kept(HotKeyRules::Accepted(HotKeyRules::Row(row), typed[0]));
    if (kept != typed) {
        const QSignalBlocker quiet(edit);
        edit->setKeySequence(kept);
    }
}

void TfmSetHotKey::ButtonClick(int row) {
    QPushButton* button = Buttons[row - 1];
    QKeySequenceEdit* edit = HotKeys[row - 1];
    if (button->property("tag").toInt() == 0) {
        button->setProperty("tag", 1);
        button->setText(QStringLiteral("Save"));
        edit->setEnabled(true);
        edit->setFocus();
        return;
    }
    button->setProperty("tag", 0);
    button->setText(QStringLiteral("Edit"));
    edit->setEnabled(false);
    if (QAction* action = actions_[row - 1]) {
        action->setShortcut(edit->keySequence());
        emit ShortcutSaved(row, edit->keySequence());
    }
}
