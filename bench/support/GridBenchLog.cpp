#include "GridBenchLog.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <random>
#include <sqlite3.h>
#include <stdexcept>

namespace {

const char* kColumns =
    "UnUsedIndex INTEGER PRIMARY KEY AUTOINCREMENT, CallSign TEXT, QSODate TEXT, QSOTime TEXT, QSOBand TEXT, "
    "QSOMode TEXT, QSOReportSent TEXT, QSOReportRecived TEXT, OMName TEXT, OMQTH TEXT, State TEXT, Grid "
    "TEXT, "
    "IOTA TEXT, QSLManager TEXT, QSLSent INTEGER DEFAULT 0, QSLSentAdv TEXT DEFAULT 'F', QSLSentDate TEXT, "
    "QSLRec INTEGER DEFAULT 0, QSLRecDate TEXT, MainPrefix TEXT, DXCCPrefix TEXT, QSOAddInfo TEXT, "
    "Marker INTEGER DEFAULT 0, ManualSet INTEGER DEFAULT 0, DigiBand REAL, Continent TEXT, ShortNote TEXT, "
    "QSLReceQSLcc INTEGER DEFAULT 0, LoTWRec INTEGER DEFAULT 0, LoTWRecDate TEXT, LoTWSent INTEGER DEFAULT "
    "0, "
    "QSLInfo TEXT, Call TEXT, State1 TEXT, State2 TEXT, State3 TEXT, State4 TEXT, WPX TEXT, CQZone TEXT, "
    "ITUZone TEXT, AwardsEx TEXT, ValidDX INTEGER DEFAULT -1, SAT_NAME TEXT, SAT_MODE TEXT, PROP_MODE TEXT, "
    "DXCC TEXT, QSL_RCVD_VIA TEXT, QSL_SENT_VIA TEXT, USERS TEXT, NoCalcDXCC INTEGER DEFAULT 0";

void Exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

struct Band {
    const char* name;
    double mhz;
};

void Fill(const QString& path, const QString& table, int count) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create the benchmark log");
    Exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
    Exec(db, QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, kColumns));
    Exec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    const QString sql =
        QStringLiteral("INSERT INTO \"%1\" (CallSign, QSODate, QSOTime, QSOBand, QSOMode, QSOReportSent, "
                       "QSOReportRecived, OMName, QSLSentAdv, QSLRec, LoTWRec, QSLReceQSLcc, LoTWSent, "
                       "DigiBand, DXCCPrefix, Continent, ValidDX) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
            .arg(table);
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &insert, nullptr);

    static const char* prefixes[] = {"DL", "K",  "W",  "JA", "UA", "G",  "F",  "I",  "EA",
                                     "VK", "PY", "LU", "SP", "OK", "HA", "YO", "LZ", "UR",
                                     "ZS", "VE", "N",  "ON", "PA", "OH", "SM", "LA", "OZ"};
    static const Band bands[] = {{"160M", 1.8}, {"80M", 3.5}, {"40M", 7},  {"30M", 10}, {"20M", 14},
                                 {"17M", 18},   {"15M", 21},  {"12M", 24}, {"10M", 28}, {"6M", 50}};
    static const char* modes[] = {"SSB", "CW", "FT8", "RTTY", "FT4", "PSK31"};
    static const char* names[] = {"Hans", "Bob", "Ivan", "Yuki", "Pierre", "Maria", "Jan", "Olga", ""};
    static const char* sentStates[] = {"F", "T", "T", "Q", "P", "N"};
    std::mt19937 random(20240101);
    const QDate start(2000, 1, 1);
    const int minutesPerQso = std::max(1, (24 * 365 * 60 * 24) / std::max(count, 1));
    for (int i = 0; i < count; ++i) {
        const qint64 minutes = qint64(i) * minutesPerQso + int(random() % minutesPerQso);
        const QByteArray date = start.addDays(minutes / 1440).toString(Qt::ISODate).toUtf8();
        const QByteArray time = QStringLiteral("%1:%2")
                                    .arg(minutes % 1440 / 60, 2, 10, QChar('0'))
                                    .arg(minutes % 60, 2, 10, QChar('0'))
                                    .toUtf8();
        const char* prefix = prefixes[random() % std::size(prefixes)];
        const QByteArray call = QStringLiteral("%1%2%3%4%5")
                                    .arg(prefix)
                                    .arg(random() % 10)
                                    .arg(QChar(char16_t(u'A' + random() % 26)))
                                    .arg(QChar(char16_t(u'A' + random() % 26)))
                                    .arg(QChar(char16_t(u'A' + random() % 26)))
                                    .toUtf8();
        const Band& band = bands[random() % std::size(bands)];
        const unsigned confirmations = random() % 8;
        sqlite3_bind_text(insert, 1, call.constData(), int(call.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, time.constData(), int(time.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, band.name, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, modes[random() % std::size(modes)], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, "599", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 7, "579", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 8, names[random() % std::size(names)], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 9, sentStates[random() % std::size(sentStates)], -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 10, confirmations & 1 ? -1 : 0);
        sqlite3_bind_int(insert, 11, confirmations & 2 ? -1 : 0);
        sqlite3_bind_int(insert, 12, confirmations & 4 ? -1 : 0);
        sqlite3_bind_int(insert, 13, random() % 2 ? -1 : 0);
        sqlite3_bind_double(insert, 14, band.mhz);
        sqlite3_bind_text(insert, 15, prefix, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 16, "EU", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 17, random() % 50 ? -1 : 0);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");
    Exec(db, QStringLiteral("CREATE INDEX \"%1_Date_Time\" ON \"%1\" (QSODate, QSOTime)").arg(table));
    Exec(db, QStringLiteral("CREATE INDEX \"%1_CallSign\" ON \"%1\" (CallSign)").arg(table));
    Exec(db, "ANALYZE");
    sqlite3_close(db);
}

} // namespace

GridBenchLog::GridBenchLog(int qsoCount)
    : path_(folder_.filePath("logs.sqlite")), connection_("grid-bench"), table_("Log_20240101120000") {
    Fill(path_, table_, qsoCount);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection_);
    db.setDatabaseName(path_);
    if (!db.open())
        throw std::runtime_error("cannot open the benchmark log");
}

GridBenchLog::~GridBenchLog() {
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
}

qint64 GridBenchLog::AppendQso() {
    ++appended_;
    QSqlQuery query(QSqlDatabase::database(connection_));
    query.prepare(QStringLiteral("INSERT INTO \"%1\" (CallSign, QSODate, QSOTime, QSOBand, QSOMode, QSLRec) "
                                 "VALUES (?, ?, ?, '20M', 'CW', 0)")
                      .arg(table_));
    query.addBindValue(QStringLiteral("NEW%1").arg(appended_));
    query.addBindValue(QDate(2030, 1, 1).addDays(appended_ / 1440).toString(Qt::ISODate));
    query.addBindValue(QStringLiteral("%1:%2")
                           .arg(appended_ / 60 % 24, 2, 10, QChar('0'))
                           .arg(appended_ % 60, 2, 10, QChar('0')));
    query.exec();
    return query.lastInsertId().toLongLong();
}
