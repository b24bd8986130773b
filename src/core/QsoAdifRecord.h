#pragma once

#include <QString>

struct QsoRecord;

// A stored contact as one ADIF record line ending in "<EOR>", for error lists
// and exports: call, date, time, frequency and band, mode, reports, name, QTH,
// locator, state, IOTA, QSL manager and note. Empty for a contact that would
// give nothing but "<EOR>".
class QsoAdifRecord {
public:
    static QString FullRecord(const QsoRecord& qso);
};
