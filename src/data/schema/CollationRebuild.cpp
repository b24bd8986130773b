#include "data/schema/CollationRebuild.h"

#include "data/DataLogging.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlIdentifier.h"
#include "data/sql/SqliteFunctions.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

const QString kSuffix = QStringLiteral("__rebuild");

QRegularExpression OwnCollation() {
    return QRegularExpression(QStringLiteral(R"(\bCOLLATE\s+["'`\[]?%1["'`\]]?(?!\w))")
                                  .arg(QString::fromLatin1(SqliteFunctions::CollationName)),
                              QRegularExpression::CaseInsensitiveOption);
}

// Schema entries of the main file: name and statement.
QList<std::pair<QString, QString>> Entries(const SqlExecutor& file, const QString& where,
                                           const SqlParams& params = {}) {
    QSqlQuery query =
        file.Query(QStringLiteral("SELECT name, sql FROM main.sqlite_master WHERE sql IS NOT NULL AND ") +
                       where + QStringLiteral(" ORDER BY rowid"),
                   params);
    QList<std::pair<QString, QString>> entries;
    while (query.next())
        entries.append({query.value(0).toString(), query.value(1).toString()});
    return entries;
}

// "CREATE TABLE <name> (...)" of the same table under another name.
QString RenamedCreate(const QString& createSql, const QString& newName) {
    // The name as written: quoted in any of SQLite's ways, or bare.
    static const QRegularExpression head(
        QStringLiteral(R"(^\s*CREATE\s+TABLE\s+("(?:[^"]|"")*"|\[[^\]]*\]|`(?:[^`]|``)*`|[^\s(]+)\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(createSql);
    if (!match.hasMatch())
        throw DatabaseError(QStringLiteral("Cannot read the definition %1").arg(createSql));
    return QStringLiteral("CREATE TABLE main.%1 (").arg(SqlIdentifier::Quote(newName)) +
           createSql.mid(match.capturedEnd());
}

void RebuildTable(const SqlExecutor& file, const QString& table, const QString& createSql) {
    const SqlParams byTable{{QStringLiteral("t"), table}};
    // Indexes and triggers go with the dropped table; SQLite's own indexes
    // (keys, UNIQUE) have no statement and come back with the definition.
    const auto dependents =
        Entries(file, QStringLiteral("type IN ('index', 'trigger') AND tbl_name = :t"), byTable);
    const bool counted =
        file.Scalar(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'"))
            .isValid();
    const QVariant sequence =
        counted ? file.Scalar(QStringLiteral("SELECT seq FROM main.sqlite_sequence WHERE name = :t"), byTable)
                : QVariant();

    const QString quoted = SqlIdentifier::Quote(table);
    const QString temporary = table + kSuffix;
    file.Exec(RenamedCreate(CollationRebuild::WithBuiltInCollation(createSql), temporary));
    file.Exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM main.%2")
                  .arg(SqlIdentifier::Quote(temporary), quoted));
    file.Exec(QStringLiteral("DROP TABLE main.%1").arg(quoted));
    file.Exec(
        QStringLiteral("ALTER TABLE main.%1 RENAME TO %2").arg(SqlIdentifier::Quote(temporary), quoted));
    for (const auto& [name, sql] : dependents)
        file.Exec(CollationRebuild::WithBuiltInCollation(sql));
    // A key once handed out is never handed out again, deleted rows included:
    // the old sequence is at least the largest key copied.
    if (sequence.isValid() && !sequence.isNull()) {
        file.Exec(QStringLiteral("DELETE FROM main.sqlite_sequence WHERE name = :t"), byTable);
        file.Exec(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) VALUES (:t, :seq)"),
                  {{QStringLiteral("t"), table}, {QStringLiteral("seq"), sequence}});
    }
}

// Leaves the schema text of other objects alone while tables are renamed.
class LegacyRename {
public:
    explicit LegacyRename(const SqlExecutor& file) : file_(file) {
        file_.Exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    }
    ~LegacyRename() { file_.TryExec(QStringLiteral("PRAGMA legacy_alter_table = OFF")); }
    LegacyRename(const LegacyRename&) = delete;
    LegacyRename& operator=(const LegacyRename&) = delete;

private:
    const SqlExecutor& file_;
};

} // namespace

QString CollationRebuild::WithBuiltInCollation(const QString& sql) {
    static const QRegularExpression own = OwnCollation();
    QString result = sql;
    return result.replace(own, QStringLiteral("COLLATE NOCASE"));
}

QStringList CollationRebuild::Rebuild(const SqlExecutor& file) {
    const QString mention = QStringLiteral("%") + QString::fromLatin1(SqliteFunctions::CollationName) + '%';
    const SqlParams byMention{{QStringLiteral("m"), mention}};
    QStringList rebuilt;
    const auto tables = Entries(file, QStringLiteral("type = 'table' AND sql LIKE :m"), byMention);
    if (tables.isEmpty() &&
        Entries(file, QStringLiteral("type = 'index' AND sql LIKE :m"), byMention).isEmpty())
        return rebuilt;
    LegacyRename legacy(file);
    static const QRegularExpression own = OwnCollation();
    for (const auto& [name, sql] : tables) {
        if (!sql.contains(own))
            continue; // the name only looks like the collation's
        RebuildTable(file, name, sql);
        rebuilt << name;
    }
    // An index that names the collation itself, on a table that does not.
    for (const auto& [name, sql] :
         Entries(file, QStringLiteral("type = 'index' AND sql LIKE :m"), byMention)) {
        if (!sql.contains(own))
            continue;
        file.Exec(QStringLiteral("DROP INDEX main.%1").arg(SqlIdentifier::Quote(name)));
        file.Exec(WithBuiltInCollation(sql));
    }
    if (!rebuilt.isEmpty())
        qCInfo(lcData, "Rebuilt with SQLite's own collation: %s",
               qUtf8Printable(rebuilt.join(QStringLiteral(", "))));
    return rebuilt;
}
