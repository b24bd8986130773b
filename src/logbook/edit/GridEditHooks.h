#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QDialog;

// What editing from the log grids asks of windows built later (the
// previous-contacts grid, the internet call-book window, the award windows)
// and of the main window's look-up timers. Each does nothing until its owner
// plugs in.
class GridEditHooks {
public:
    // A contact of the previous-contacts grid: its key and the log-list index of its log.
    struct PreviousContact {
        qint64 UnUsedIndex = 0;
        qint64 LogIndex = 0;
        QString CallSign;
    };

    virtual ~GridEditHooks() = default;

    // Closes the internet call-book window; true when it was open.
    virtual bool CloseInternetCallbook() { return false; }
    // Opens it again after an edit that closed it.
    virtual void ReopenInternetCallbook() {}
    // The award commands plug these in; until then editing goes on without them.
    std::function<void()> CloseAwardValuesWindow;
    // The awards panel of the contact moves into the edit dialog while it is shown, and back.
    std::function<void(QDialog& editDialog)> ShowLogQsoAwards;
    std::function<void()> RestoreAwardsPanel;
    // The district chooser behind the edit dialog's district buttons (a log
    // column, the DXCC prefix, the column's value, the main prefix); nullopt
    // when nothing was chosen.
    std::function<std::optional<QString>(const QString& column, const QString& dxccPrefix, const QString& current,
                                         const QString& mainPrefix)>
        ChooseAwardDistrict;
    // Restarts the look-up of the entered call.
    virtual void AnalyseEnteredCall() {}
    // Fills the previous contacts with the call and puts them on the contact.
    virtual void FindPreviousQsos(const QString& /*call*/, const PreviousContact& /*focus*/) {}
    // The main window's follow-up of a change of the focused log row.
    virtual void LogRowChanged(qint64 /*key*/) {}
    virtual void StopFinMapTimer() {}

    // The previous-contacts grid: its focused and selected contacts.
    virtual std::optional<PreviousContact> FocusedPreviousContact() const { return std::nullopt; }
    virtual QList<PreviousContact> SelectedPreviousContacts() const { return {}; }
    virtual void ClearPreviousSelection() {}
};
