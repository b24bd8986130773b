#pragma once

#include <QString>

// The rules of the receive windows' popup menu and click capture, without widgets.
namespace RxSelectionRules {

// The report items: the number the selection begins with (after blanks and a
// sign; 0 when none) lies between 10 and 600, both excluded.
bool ReportItemsEnabled(const QString& selection);
// The grid item: exactly a six-character locator.
bool GridItemEnabled(const QString& selection);

enum class ClickTarget { Menu, Callsign, Number };
// A click that leaves a selection: in contest mode with the automatic entry
// on, straight into the contest call field (when it is empty, or when the
// selection is a call and the automatic find is on) or into the number.
ClickTarget ForClick(const QString& selection, bool contestMode, bool autoCallsign, bool autoFindCallsign,
                     const QString& contestCall);

// The spot frequency of the entry's band text in kHz with one decimal
// ("14.0705" -> "14070.5"); "000.0" when it is no frequency.
QString SpotFrequency(const QString& bandText);
// The PSK Reporter frequency in Hz, six digits at least.
QString ReporterFrequency(const QString& bandText);
// The selection for a spot: control characters removed.
QString SpotText(const QString& selection);

} // namespace RxSelectionRules
