#pragma once

#include "app/HotKeyRules.h"

#include <QDialog>

#include <array>

class QAction;
class QKeySequenceEdit;
class QPushButton;

// "Set HotKey": the shortcuts of saving a QSO, clearing the entry and
// switching the rig. A row is edited after its "Edit" button and takes effect
// when the same button, now "Save", is pressed; closing the window while a row
// is being edited drops that row's change.
class TfmSetHotKey : public QDialog {
    Q_OBJECT
public:
    // The actions of the three rows; a missing one leaves its row disabled.
    TfmSetHotKey(const std::array<QAction*, 3>& actions, QWidget* parent = nullptr);

    std::array<QKeySequenceEdit*, 3> HotKeys{};
    std::array<QPushButton*, 3> Buttons{};

    void ButtonClick(int row);

signals:
    // A row's new shortcut was saved (row 1 saves a QSO, 2 clears the entry, 3 switches the rig).
    void ShortcutSaved(int row, const QKeySequence& shortcut);

private:
    void KeyChanged(int row);

    std::array<QAction*, 3> actions_;
};
