#pragma once

#include <QString>

// The calculated QSL columns of a log row.
class QslMarks {
public:
    // "QSL", 3 characters: "P" for a card, "L" for LoTW, "E" for eQSL, a blank otherwise.
    static QString Received(bool qslRec, bool lotwRec, bool eqslRec);
    // "QSLs", 2 characters: "P" when the own card state is "T", "L" when uploaded to LoTW.
    static QString Sent(const QString& qslSentAdv, bool lotwSent);
};
