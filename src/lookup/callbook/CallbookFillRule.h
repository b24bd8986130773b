#pragma once

#include <QString>

// How a call-book source completes the answer: a value is taken only when it
// is not blank after trimming and the answer's field is blank after trimming;
// the value is taken as it is, untrimmed. A field holding only blanks counts
// as empty.
class CallbookFillRule {
public:
    static bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }
    static void Fill(QString& field, const QString& value) {
        if (!IsBlank(value) && IsBlank(field))
            field = value;
    }
    // A note the source has replaces whatever the answer holds.
    static void Replace(QString& field, const QString& value) {
        if (!IsBlank(value))
            field = value;
    }
};
