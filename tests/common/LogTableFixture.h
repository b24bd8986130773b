#pragma once

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>
#include <gtest/gtest.h>

// A SQLite file with one log table of the QSO record's columns, in the
// data folder of the test's TestEnvironment. Yes/No columns hold -1 or 0,
// dates are ISO text, QSOTime is "hh:nn".
class LogTableFixture {
public:
    explicit LogTableFixture(const QString& folder,
                             const QString& table = QStringLiteral("Log_20240101120000"))
        : connection_(QUuid::createUuid().toString(QUuid::WithoutBraces)), table_(table) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(QDir(folder).filePath(QStringLiteral("logs.sqlite")));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        Exec(CreateTableSql(table_));
        Exec(QStringLiteral("CREATE INDEX \"%1_Date_Time\" ON \"%1\" (QSODate, QSOTime)").arg(table_));
        Exec(QStringLiteral("CREATE INDEX \"%1_CallSign\" ON \"%1\" (CallSign)").arg(table_));
    }
    ~LogTableFixture() {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
    LogTableFixture(const LogTableFixture&) = delete;
    LogTableFixture& operator=(const LogTableFixture&) = delete;

    QString Connection() const { return connection_; }
    QString Table() const { return table_; }

    static QString CreateTableSql(const QString& table) {
        return QStringLiteral(
                   "CREATE TABLE \"%1\" (UnUsedIndex INTEGER PRIMARY KEY AUTOINCREMENT, CallSign TEXT, "
                   "QSODate TEXT, QSOTime TEXT, QSOBand TEXT, QSOMode TEXT, QSOReportSent TEXT, "
                   "QSOReportRecived TEXT, OMName TEXT, OMQTH TEXT, State TEXT, Grid TEXT, IOTA TEXT, "
                   "QSLManager TEXT, QSLSent INTEGER DEFAULT 0, QSLSentAdv TEXT DEFAULT 'F', QSLSentDate "
                   "TEXT, "
                   "QSLRec INTEGER DEFAULT 0, QSLRecDate TEXT, MainPrefix TEXT, DXCCPrefix TEXT, QSOAddInfo "
                   "TEXT, "
                   "Marker INTEGER DEFAULT 0, ManualSet INTEGER DEFAULT 0, DigiBand REAL, Continent TEXT, "
                   "ShortNote TEXT, QSLReceQSLcc INTEGER DEFAULT 0, LoTWRec INTEGER DEFAULT 0, LoTWRecDate "
                   "TEXT, "
                   "LoTWSent INTEGER DEFAULT 0, QSLInfo TEXT, Call TEXT, State1 TEXT, State2 TEXT, State3 "
                   "TEXT, "
                   "State4 TEXT, WPX TEXT, CQZone TEXT, ITUZone TEXT, AwardsEx TEXT, ValidDX INTEGER DEFAULT "
                   "-1, "
                   "SAT_NAME TEXT, SAT_MODE TEXT, PROP_MODE TEXT, DXCC TEXT, QSL_RCVD_VIA TEXT, "
                   "QSL_SENT_VIA TEXT, USERS TEXT, NoCalcDXCC INTEGER DEFAULT 0)")
            .arg(table);
    }

    // Inserts a row with the given columns (the rest take their defaults); returns its key.
    qint64 Insert(const QVariantMap& values) {
        QStringList marks;
        marks.fill(QStringLiteral("?"), values.size());
        QSqlQuery query(QSqlDatabase::database(connection_));
        query.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                          .arg(table_, values.keys().join(','), marks.join(',')));
        for (const QVariant& value : values)
            query.addBindValue(value);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        return query.lastInsertId().toLongLong();
    }

    // A contact on the given date and time.
    qint64 InsertQso(const QString& call, const QString& date, const QString& time, QVariantMap more = {}) {
        more.insert(QStringLiteral("CallSign"), call);
        more.insert(QStringLiteral("QSODate"), date);
        more.insert(QStringLiteral("QSOTime"), time);
        return Insert(more);
    }

    void Exec(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(connection_));
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString() << " in " << sql.toStdString();
    }

private:
    QString connection_;
    QString table_;
};
