#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class SqlExecutor;

// What the worked status of a contact's country counts: the country, band and
// mode, whether it counts as a valid DXCC contact and its three confirmations.
// Texts are the stored UTF-8 bytes, valid only during the call that hands the
// row over; a null text is empty and a null band 0, as the QSO record reads them.
struct WorkedRow {
    QByteArrayView DxccPrefix;
    QByteArrayView Mode;
    double DigiBand = 0.0;
    bool ValidDx = false;
    bool QslRec = false;
    bool LotwRec = false;
    bool EqslRec = false;
};

// Streams the worked-status columns of every contact of one log table in a
// single read: nothing else is read and no text is copied, so a log of a
// million contacts passes in a fraction of a second.
class WorkedRowReader {
public:
    // The table must be a log of the log list; throws DatabaseError otherwise
    // or when the read fails. Returns the number of rows handed over.
    static qint64 ReadAll(const SqlExecutor& logs, const QString& table,
                          const std::function<void(const WorkedRow&)>& each);
};
