#pragma once

#include <QString>

#include <optional>

// A decode line of a JT65 program copied to the clipboard: nine words, the
// seventh "CQ" or the first call of the message, the eighth the DX call, the
// ninth a locator or a report.
struct Jt65DecodeLine {
    QString Call;
    QString Grid;   // a four-character locator, or empty
    QString Report; // the report received ("R-12" gives "-12"), or empty
};

// Nothing for a text of another word count or one holding "73" anywhere.
// "RRR" is no report.
std::optional<Jt65DecodeLine> ReadJt65DecodeLine(const QString& text);
