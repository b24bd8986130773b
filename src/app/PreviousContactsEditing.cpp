/*
 * Answers the edit commands for the previous-contacts grid: which contact is current, which are
 * selected, and how to fill the grid again after a change. Grid and panel are fetched through two
 * callbacks at the time of use and tested for null, since either may not exist yet. A contact
 * travels as UnUsedIndex, Index and call sign. The first two are what FindPreviousQsos compares to
 * find the same contact after a refill.
 */
#include "app/PreviousContactsEditing.h"

#include "logbook/edit/LogGridEditing.h"
#include "lookup/PreviousContactsPanel.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QTimer>

PreviousContactsEditing::PreviousContactsEditing(std::function<QTableView*()> grid,
                                                 std::function<PreviousContactsPanel*()> panel,
                                                 QTimer& finMapTimer)
    : grid_(std::move(grid)), panel_(std::move(panel)), finMapTimer_(finMapTimer) {
    const std::pair<QAction*, const char*> names[] = {{&Editpreviouscontact, "Editpreviouscontact"},
                                                      {&GlobalEditRepeat, "GlobalEditRepeat"},
                                                      {&CopyAnotherLog1, "CopyAnotherLog1"}};
    for (const auto& [item, name] : names)
        item->setObjectName(QString::fromLatin1(name));
    Editpreviouscontact.setText(QStringLiteral("Edit Qso"));
    GlobalEditRepeat.setText(QStringLiteral("Global Edit"));
    CopyAnotherLog1.setText(QStringLiteral("Copy to another log"));
}

// Meant for one call per object, once the grid exists. A second call would add another separator
// and connect the actions again, so that one click ran its command twice. Without a grid nothing
// is connected.
void PreviousContactsEditing::AddMenuItems(LogGridEditing& editing) {
    QTableView* grid = grid_();
    if (!grid)
        return;
    // The separator belongs to the grid and goes with it. The three items are members of this
    // object, and the grid only lists them.
    auto* separator = new QAction(grid);
    separator->setSeparator(true);
    grid->addActions({separator, &Editpreviouscontact, &GlobalEditRepeat, &CopyAnotherLog1});
    QObject::connect(&Editpreviouscontact, &QAction::triggered, &editing,
                     &LogGridEditing::EditpreviouscontactExecute);
    QObject::connect(&GlobalEditRepeat, &QAction::triggered, &editing,
                     &LogGridEditing::GlobalEditRepeatExecute);
    QObject::connect(&CopyAnotherLog1, &QAction::triggered, &editing,
                     &LogGridEditing::CopyAnotherLog1Execute);
}

// An empty call leaves the grid as it was. Otherwise the rows are reloaded first, because row
// numbers from before the refill may point to other contacts.
void PreviousContactsEditing::FindPreviousQsos(const QString& call, const PreviousContact& focus) {
    PreviousContactsPanel* panel = panel_();
    if (!panel || call.trimmed().isEmpty())
        return;
    panel->FindPreviousQsos(call.trimmed(), false);
    // Filled again after a change: nothing is selected, the contact is only current.
    if (grid_())
        grid_()->clearSelection();
    // Both numbers must match, as one alone may repeat. With rows (1,7) and (2,7) and a focus of
    // (2,7), row 0 fails on the first number and row 1 is taken. If no row matches, no contact is
    // made current here.
    const std::vector<PreviousQso>& rows = panel->Model().Rows();
    for (int row = 0; row < int(rows.size()); ++row) {
        if (rows[row].UnUsedIndex == focus.UnUsedIndex && rows[row].Index == focus.LogIndex) {
            // Current without being selected: a run over a selection leaves none.
            if (QTableView* grid = grid_(); grid && grid->selectionModel())
                grid->selectionModel()->setCurrentIndex(panel->Model().index(row, 0),
                                                        QItemSelectionModel::NoUpdate);
            // The panel is told as well as the grid, because FocusedPreviousContact asks the panel
            // for the current contact and not the selection model.
            panel->SetCurrentRow(row);
            return;
        }
    }
}

void PreviousContactsEditing::StopFinMapTimer() {
    finMapTimer_.stop();
}

std::optional<GridEditHooks::PreviousContact> PreviousContactsEditing::FocusedPreviousContact() const {
    if (!panel_())
        return std::nullopt;
    const std::optional<PreviousQso> row = panel_()->CurrentPreviousQso();
    if (!row)
        return std::nullopt;
    return PreviousContact{row->UnUsedIndex, row->Index, row->CallSign};
}

// Gives an empty list when grid, panel or selection model is absent. selectedRows yields one index
// per fully selected row, so a contact is not repeated for its columns. Rows picked as 5, 2, 9
// come back as 2, 5, 9.
QList<GridEditHooks::PreviousContact> PreviousContactsEditing::SelectedPreviousContacts() const {
    QList<PreviousContact> contacts;
    QTableView* grid = grid_();
    if (!grid || !panel_() || !grid->selectionModel())
        return contacts;
    const PreviousQsoModel& model = panel_()->Model();
    QModelIndexList selected = grid->selectionModel()->selectedRows();
    // In the grid's order, whatever order the rows were picked in.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : selected) {
        // A row number the model has no contact for is skipped, so the list can be shorter than
        // the selection.
        if (const PreviousQso* row = model.RowAt(index.row()))
            contacts.append({row->UnUsedIndex, row->Index, row->CallSign});
    }
    return contacts;
}

// Only the selection goes. Qt keeps the current index, so the grid's current row stays where it
// was.
void PreviousContactsEditing::ClearPreviousSelection() {
    if (grid_())
        grid_()->clearSelection();
}
