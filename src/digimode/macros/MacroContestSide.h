#pragma once

#include "digimode/macros/MacroFieldProvider.h"

#include <QString>

#include <optional>

// The contest panel as the macros see it: the exchange values it holds and
// what a macro does to it. Absent while the window has no contest panel.
class MacroContestSide {
public:
    virtual ~MacroContestSide() = default;
    // The panel's value of a contest field; nothing for a field it does not hold.
    virtual std::optional<QString> Text(MacroField field) const = 0;
    // The panel sends a report ("<RST>").
    virtual bool UseRst() const = 0;
    // "<QSO_B4>" gives the panel's call field the focus.
    virtual void FocusContestCall() = 0;
    // The exchange is sent at this time ("hhmm"): the panel's texts take it.
    virtual void UseContestTime(const QString& time) = 0;
};
