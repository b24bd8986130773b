/*
 * Builds one INSERT from the columns that QsoRecordColumns::ForEach walks, then binds every record
 * by the same walk, so columns and values stay in step without a second list. The constructor
 * prepares the statement, Insert runs it once per row and the destructor finalizes it. No
 * transaction is opened here: unless the caller holds one, SQLite commits each row by itself.
 */
#include "BareSqliteInsert.h"

#include "data/log/QsoRecordColumns.h"

#include <QStringList>
#include <sqlite3.h>
#include <type_traits>

BareSqliteInsert::BareSqliteInsert(sqlite3* db, const QString& table) : db_(db) {
    QStringList columns;
    QStringList marks;
    QsoRecord probe;
    QsoRecordColumns::ForEach(probe, [&](const char* name, auto&) {
        columns << QStringLiteral("\"%1\"").arg(QLatin1String(name));
        marks << QStringLiteral("?");
    });
    const QByteArray sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                               .arg(table, columns.join(','), marks.join(','))
                               .toUtf8();
    sqlite3_prepare_v2(db_, sql.constData(), -1, &statement_, nullptr);
}

BareSqliteInsert::~BareSqliteInsert() {
    sqlite3_finalize(statement_);
}

bool BareSqliteInsert::Insert(std::span<const QsoRecord> rows, QString* error) {
    for (const QsoRecord& qso : rows) {
        // SQLite numbers parameters from 1, so i is raised before the first bind.
        int i = 0;
        QsoRecordColumns::ForEach(qso, [&](const char*, const auto& field) {
            ++i;
            using Field = std::remove_cvref_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, QString>) {
                // Empty text is stored as NULL. Other text is bound without a copy, as the record
                // outlives the step; the length is in bytes, two for each UTF-16 unit.
                if (field.isEmpty())
                    sqlite3_bind_null(statement_, i);
                else
                    sqlite3_bind_text16(statement_, i, field.constData(), static_cast<int>(field.size() * 2),
                                        SQLITE_STATIC);
            } else if constexpr (std::is_same_v<Field, QDate>) {
                // This buffer is gone before the step runs, so SQLite has to take its own copy.
                const QByteArray text = field.toString(Qt::ISODate).toLatin1();
                sqlite3_bind_text(statement_, i, text.constData(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
            } else if constexpr (std::is_same_v<Field, bool>) {
                // True is stored as -1, the form LogGenerator::Fill writes too.
                sqlite3_bind_int(statement_, i, field ? -1 : 0);
            } else if constexpr (std::is_same_v<Field, double>) {
                sqlite3_bind_double(statement_, i, field);
            } else {
                sqlite3_bind_int(statement_, i, field);
            }
        });
        const bool done = sqlite3_step(statement_) == SQLITE_DONE;
        // The reset comes before the error is read; sqlite3_reset keeps the step's error as the
        // connection's last one.
        sqlite3_reset(statement_);
        if (!done) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}
