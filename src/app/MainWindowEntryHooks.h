#pragma once

#include "app/EntryPanelHooks.h"

#include <functional>

class EntryHelpers;

// What the main window answers for the entry panel: the log grid back on its
// last row when the entry is cleared, its row shown again once the info
// panel of the entered call is reset, and the entry helpers' lists.
class MainWindowEntryHooks : public EntryPanelHooks {
public:
    struct LogGrid {
        // The full log back in the grid, on its last row; may throw DatabaseError.
        std::function<void()> ReturnToLastRow;
        // The grid's current row shown again.
        std::function<void()> DataChange;
    };

    // helpers: the window's entry helpers, null until they exist.
    MainWindowEntryHooks(std::function<EntryHelpers*()> helpers, LogGrid grid)
        : helpers_(std::move(helpers)), grid_(std::move(grid)) {}

    void ReturnLogGridToLastRow() override;
    void LogGridDataChange() override;

    // The waiting list and the suggestion grids of the entry helpers.
    bool WaitingListShown() override;
    void WaitingListMove(int step) override;
    bool SuggestionGridShown(SuggestionGrid grid) override;
    void FocusSuggestionGrid(SuggestionGrid grid) override;
    void HideSuggestionGrids() override;
    bool NameOrQthKeyUp(QLineEdit& field, const QKeyEvent& key) override;

    // The award-district chooser, once the award commands plug it in.
    std::function<QString(const QString& fieldName, const QString& dxccPrefix, const QString& current,
                          const QString& mainPrefix)>
        ChooseDistrict;
    QString ChooseAwardDistrict(const QString& fieldName, const QString& dxccPrefix, const QString& current,
                                const QString& mainPrefix) override {
        return ChooseDistrict ? ChooseDistrict(fieldName, dxccPrefix, current, mainPrefix) : QString();
    }

    // The contest window's own emptying while it is open.
    std::function<bool()> EmptyContest;
    bool EmptyContestEntry() override { return EmptyContest && EmptyContest(); }

private:
    std::function<EntryHelpers*()> helpers_;
    LogGrid grid_;
};
