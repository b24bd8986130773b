#pragma once

#include "digimode/macros/MacroRun.h"

#include <QDate>
#include <QString>

class MacroFieldProvider;

// The digital window's macro language. A macro is read once from left to
// right and split into literal text and tokens: command tokens count only
// in the exact case listed ("<TX>", "<AUTOCQ>", "<CW:...>"), field tokens in
// any case ("<call>" is "<CALL>"). A value put in for a field is plain text
// and never read again, so a name or QTH taken from received text cannot
// start a transmission or send a rig command. A "<CW:", "<SETFREQ:" or
// "<CATCMD...:" without its closing ">" stays in the text.
namespace MacroInterpreter {

struct Options {
    // The window works the rig mode CW: "<TX>" puts no prefix in.
    bool RigModeCw = false;
};

MacroRun Run(const QString& text, const MacroFieldProvider& fields, const Options& options);

// "<MODE>": the mode family with its speed rounded ("BPSK" at 31.25 gives
// "BPSK31", "QPSK" at 62.5 "QPSK63"); RTTY alone.
QString ModeText(const QString& family, double speed);
// "<LASTQSO>" of a previous contact: date, band, mode and a thank-you for
// the confirmation that came in.
QString LastQsoText(const QDate& date, const QString& bandName, const QString& mode, bool qslReceived,
                    bool lotwReceived, bool eqslReceived);
// Runs of blanks become one blank.
QString FoldBlanks(const QString& text);

} // namespace MacroInterpreter
