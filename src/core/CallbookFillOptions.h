#pragma once

#include <QString>

// Which empty log fields the call-book fill may take from the local call book,
// stored as five characters "1" (on) or "0" in the order Name, QTH, State,
// QSL Via (manager), Grid. A missing character counts as off.
struct CallbookFillOptions {
    bool Name = false;
    bool QTH = false;
    bool State = false;
    bool Manager = false;
    bool Grid = false;

    static CallbookFillOptions FromText(const QString& text);
    QString ToText() const;
    bool Any() const { return Name || QTH || State || Manager || Grid; }

    bool operator==(const CallbookFillOptions&) const = default;
};
