#pragma once

#include <QList>
#include <QString>

// How a log grid column shows its value.
enum class LogGridColumnKind {
    Text,        // text as stored
    Date,        // ISO date text, date part only
    Number,      // integer or decimal number
    Flag,        // Yes/No column shown as a check box
    QslReceived, // calculated "QSL" marks
    QslSent,     // calculated "QSLs" marks
};

// One column of a log grid: its field (a QSO record column, or "QSL"/"QSLs"
// for the calculated marks), its title and whether it starts hidden.
struct LogGridColumn {
    QString Field;
    QString Title;
    LogGridColumnKind Kind = LogGridColumnKind::Text;
    bool HiddenByDefault = false;

    bool IsCalculated() const {
        return Kind == LogGridColumnKind::QslReceived || Kind == LogGridColumnKind::QslSent;
    }

    // The columns of the main log grid, shown ones first, in their default order.
    static const QList<LogGridColumn>& LogGridColumns();
};
