#pragma once

#include "core/AwardCellCode.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;

// A row of Statistic as the award statistics read it.
struct AwardStatisticDefinition {
    qint64 Id = 0;
    QString Description;
    QString Field; // the log column the award counts
    QString Type;  // "DXCC", "WPX" or another word
    QStringList ValidDxcc;
    QStringList ValidPrefix;
    bool NewQso = false;
    int PLength = 0;
    ConfirmationKinds Kinds;
    int UseLog = 0; // 0 every log, 1 the current log, 2 the current log set
    QDate DateStart;
    QDate DateEnd;

    bool IsDxcc() const { return Type.compare(QLatin1String("DXCC"), Qt::CaseInsensitive) == 0; }
    bool IsWpx() const { return Type.compare(QLatin1String("WPX"), Qt::CaseInsensitive) == 0; }

    // Every award, highest id first. db sees the award file as "awards".
    static QList<AwardStatisticDefinition> ReadAll(sqlite3* db);
    static std::optional<AwardStatisticDefinition> Read(sqlite3* db, qint64 id);
};

// Which columns tie a contact to an auto credit.
enum class AutoCreditMatch {
    None,
    CallDateTime,
    CallDateTimeBandMode,
};

// What one statistics pass counts.
struct AwardStatisticsQuery {
    qint64 AwardId = 0;
    // The column that carries the award value; empty groups by ExtraColumns alone.
    QString Field;
    int PLength = 0; // above 0 only that many leading characters count
    std::optional<QString> Value; // only contacts of this award value
    // Contacts of these DXCC prefixes or main prefixes; both empty: every contact.
    QStringList ValidDxcc;
    QStringList ValidPrefix;
    std::optional<bool> ValidDx; // only contacts whose ValidDX flag is this
    QStringList Modes;           // empty: every mode
    QList<double> Bands;         // empty: every band
    QStringList Continents;      // empty: every continent
    QDate DateStart;
    QDate DateEnd;
    AutoCreditMatch AutoMatch = AutoCreditMatch::None;
    QStringList ExtraColumns; // grouped beside the value
};

// The contacts of one value (and extra columns), mode and band.
struct AwardStatisticsGroup {
    QString Key;
    QStringList Extra;
    QString Mode;
    double Band = 0.0;
    AwardCellCounts Counts;
};

// One credited award item of an award application and the contact that
// proves it.
struct AwardApplicationRow {
    QString AKey;
    QString Description;
    QString CallSign;
    QString QSODate;
    QString ShortNote;
    bool QSLRec = false;
    bool QSLAuto = false;
    bool LoTWRec = false;
    bool QSLReceQSLcc = false;
};

// An award's items: (key, description) pairs in key order.
using AwardItems = QList<QPair<QString, QString>>;

// Counts contacts of award values over log tables: one grouped pass per log
// table, the groups of all tables merged here. The award file is reached
// through the connection as "awards".
class AwardStatisticsEngine {
public:
    // More log tables than this are refused: an award over so many logs is
    // taken for a mistake in its scope.
    static constexpr int MaxLogs = 45;

    explicit AwardStatisticsEngine(sqlite3* db) : db_(db) {}

    // Throws DatabaseError on a failing statement and std::invalid_argument
    // for a column not among ColumnNames().
    QList<AwardStatisticsGroup> Count(const QStringList& tables, const AwardStatisticsQuery& query) const;

    // The award application: one row per value with a contact credited
    // automatically or confirmed by a kind of `kinds`; the greatest call, the
    // earliest date (yyyy-mm-dd) and the smallest note of those contacts, and
    // which flags any of them has. With items, only their keys are listed, in
    // their order and with their descriptions; without, every value in key
    // order. Throws as Count does.
    QList<AwardApplicationRow> ApplicationRows(const QStringList& tables, const AwardStatisticsQuery& query,
                                               const ConfirmationKinds& kinds,
                                               const std::optional<AwardItems>& items) const;

    // The award's item keys (Diplom), in key order.
    QStringList Items(qint64 awardId) const;
    bool HasItem(qint64 awardId, const QString& key) const;
    // Whether any contact is credited automatically for the award.
    bool HasAutoCredits(qint64 awardId) const;
    // The log tables an award counts: every log, the current one, or those of
    // the current log's set.
    QStringList Tables(int useLog, const QString& currentTable) const;

    // The log columns an award value or an extra column may name.
    static const QStringList& ColumnNames();
    // The column as ColumnNames() spells it; empty when it is none of them.
    static QString CheckedColumn(const QString& name);

private:
    // The checked column of query.Field; empty for none. Throws std::invalid_argument.
    static QString KeyColumn(const AwardStatisticsQuery& query);

    sqlite3* db_;
};

struct LogCondition;

// The contacts of the current log behind one award value, for the log grid:
// the value (cut to PLength), the award's period and territories, a band and
// a mode ("all" or empty for any), and the deleted/current choice of DXCC
// awards (1 deleted only, 2 current only). Every value is bound.
LogCondition AwardValueCondition(const AwardStatisticDefinition& award, const QString& value, const QString& band,
                                 const QString& mode, int showValidDx);
