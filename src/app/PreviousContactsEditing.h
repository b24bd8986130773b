#pragma once

#include "logbook/edit/GridEditHooks.h"

#include <QAction>

#include <functional>

class LogGridEditing;
class PreviousContactsPanel;
class QTableView;
class QTimer;

// The previous-contacts grid's side of editing: what the edit, global edit
// and copy windows ask of it (its focused and selected contacts, filling it
// again after a change) and its menu items "Edit Qso", "Global Edit" and
// "Copy to another log".
class PreviousContactsEditing : public GridEditHooks {
public:
    // grid and panel: the previous-contacts grid and its panel, null while
    // they do not exist; finMapTimer: the picked-call timer an edit stops.
    PreviousContactsEditing(std::function<QTableView*()> grid, std::function<PreviousContactsPanel*()> panel,
                            QTimer& finMapTimer);

    QAction Editpreviouscontact; // "Edit Qso"
    QAction GlobalEditRepeat;    // "Global Edit"
    QAction CopyAnotherLog1;     // "Copy to another log"

    // Puts the items into the grid's menu and binds them to the editing commands.
    void AddMenuItems(LogGridEditing& editing);

    void FindPreviousQsos(const QString& call, const PreviousContact& focus) override;
    void StopFinMapTimer() override;
    std::optional<PreviousContact> FocusedPreviousContact() const override;
    QList<PreviousContact> SelectedPreviousContacts() const override;
    void ClearPreviousSelection() override;

private:
    std::function<QTableView*()> grid_;
    std::function<PreviousContactsPanel*()> panel_;
    QTimer& finMapTimer_;
};
