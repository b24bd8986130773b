#pragma once

#include "lookup/PreviousQso.h"

#include <QString>

#include <optional>

// What the call analysis asks of the previous-contacts grid and the
// worked-status display under the entry.
class PreviousContactsDisplay {
public:
    virtual ~PreviousContactsDisplay() = default;
    // Fills the grid with the station's earlier contacts, newest first;
    // showPage brings the grid's page to the front.
    virtual void FindPreviousQsos(const QString& call, bool showPage) = 0;
    virtual void ClosePreviousQsos() = 0;
    // The grid's current row (the newest contact after a search), if any.
    virtual std::optional<PreviousQso> CurrentPreviousQso() const = 0;
    // Inactive with an empty call clears the marks.
    virtual void ShowWorkedStatus(bool active, const QString& call) = 0;
};
