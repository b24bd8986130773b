#pragma once

#include "adif/AdifLogFixture.h"
#include "core/QsoRecord.h"
#include "data/log/LogTableWriter.h"

#include <QFile>

// The log "Home" of DL1AAA with contacts added by the test, for the contest reports.
class ContestLogFixture : public AdifLogFixture {
protected:
    // A contact on the frequency (MHz text) of the band (MHz).
    static QsoRecord Contact(const QString& call, const QDate& date, const QString& time, const QString& frequency,
                             double band, const QString& mode, const QString& sent, const QString& received) {
        QsoRecord qso;
        qso.CallSign = call;
        qso.QSODate = date;
        qso.QSOTime = time;
        qso.QSOBand = frequency;
        qso.DigiBand = band;
        qso.QSOMode = mode;
        qso.QSOReportSent = sent;
        qso.QSOReportRecived = received;
        return qso;
    }
    qint64 Add(QsoRecord qso) { return LogTableWriter(adm_.LogWorkQuery(), log_.LogFileName).Insert(qso); }

    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};
