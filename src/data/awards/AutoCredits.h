#pragma once

#include <QDate>
#include <QList>
#include <QString>

class SqlExecutor;
struct QsoRecord;

// The contact an auto credit names: call, date, time, band and mode.
struct AutoCreditKey {
    QString Callsign;
    QDate QSODate;
    QString QSOTime;
    double DigiBand = 0.0;
    QString QSOMode;

    static AutoCreditKey Of(const QsoRecord& qso);
};

struct AutoCreditRow {
    qint64 Id = 0;
    qint64 Awards = 0;
    QString Description; // the award's
    AutoCreditKey Key;
    QString Commentary;
};

// Rows of Avtozachet: contacts that count as confirmed for one database award.
class AutoCredits {
public:
    explicit AutoCredits(const SqlExecutor& awards);

    // Credits the contact to the award once: an identical row is replaced, in one transaction.
    void Credit(qint64 awardId, const AutoCreditKey& key) const;
    // The credits of one contact, matched on all five columns, by award description.
    QList<AutoCreditRow> OfQso(const AutoCreditKey& key) const;
    QList<AutoCreditRow> OfAward(qint64 awardId) const;
    void Delete(qint64 id) const;

private:
    QList<AutoCreditRow> Rows(const QString& where, const QVariantList& values) const;

    const SqlExecutor& awards_;
};
