#pragma once

#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlIdentifier.h"

#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

// The real databases of a fresh data folder, opened by the data module and
// installed as Adm(), with one listed log whose table TAdm created.
class AdmLogFixture {
public:
    explicit AdmLogFixture(const QString& table = QStringLiteral("Log_20240101120000")) : table_(table) {
        SetAdm(&adm_);
        EXPECT_TRUE(adm_.OpenDatabases(QStringLiteral("admin"), QString()))
            << adm_.LastDatabaseError.toStdString();
        adm_.LogWorkQuery().Exec(
            QStringLiteral("INSERT INTO Aconfig (LogName, LogFileName, CallSign, LogSet) "
                           "VALUES (:name, :table, 'UA3AAA', 'Main')"),
            {{QStringLiteral("name"), QStringLiteral("Main log")}, {QStringLiteral("table"), table_}});
        adm_.CreateLogTable(table_, QStringLiteral("Main"));
    }
    ~AdmLogFixture() {
        if (::Adm() == &adm_)
            SetAdm(nullptr);
    }
    AdmLogFixture(const AdmLogFixture&) = delete;
    AdmLogFixture& operator=(const AdmLogFixture&) = delete;

    QString Table() const { return table_; }
    QString Connection() const { return adm_.LogConnection().connectionName(); }
    const SqlExecutor& Logs() const { return adm_.LogWorkQuery(); }
    TAdm& Module() { return adm_; }

    // Inserts a contact with the given columns (the rest take their defaults); returns its key.
    qint64 Insert(const QVariantMap& values) { return InsertInto(Logs(), table_, values); }

    // The same into any log table, written with plain SQL as another program would.
    static qint64 InsertInto(const SqlExecutor& logs, const QString& table, const QVariantMap& values) {
        QStringList columns;
        QStringList marks;
        SqlParams params;
        int i = 0;
        for (auto it = values.begin(); it != values.end(); ++it, ++i) {
            columns << SqlIdentifier::Quote(it.key());
            marks << QStringLiteral(":v%1").arg(i);
            params.push_back({QStringLiteral("v%1").arg(i), it.value()});
        }
        logs.Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(SqlIdentifier::Quote(table), columns.join(','), marks.join(',')),
                  params);
        return logs.Scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }

private:
    TestEnvironment env_;
    TAdm adm_{QStringList{QStringLiteral("vornik")}};
    QString table_;
};
