/*
 * Decides whether a name may stand in SQL text as a log table. Checked tests the form, then looks
 * the name up in the log list, and quotes it last; the template skips both tests where the rule
 * allows it.
 */
#include "data/log/LogTableName.h"

#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlIdentifier.h"

#include <QRegularExpression>

bool LogTableName::IsWellFormed(const QString& name) {
    // Log_20240131123000 matches, in upper or lower case; Log_2024 has too few digits.
    static const QRegularExpression form(QStringLiteral("^Log_[0-9]{14}$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form.match(name).hasMatch();
}

bool LogTableName::IsListed(const SqlExecutor& logs, const QString& name) {
    const QVariant found =
        logs.Scalar(QStringLiteral("SELECT 1 FROM \"Aconfig\" WHERE trim(\"LogFileName\") = :name LIMIT 1"),
                    {{QStringLiteral("name"), name}});
    return found.isValid() && !found.isNull();
}

QString LogTableName::Checked(const SqlExecutor& logs, const QString& name, TemplateRule rule) {
    // The constant's own spelling is returned, not the caller's.
    if (rule == TemplateRule::Allowed && name.compare(QLatin1String(TemplateName), Qt::CaseInsensitive) == 0)
        return SqlIdentifier::Quote(QLatin1String(TemplateName));
    if (!IsWellFormed(name))
        throw DatabaseError(QStringLiteral("\"%1\" is not the name of a log table").arg(name));
    if (!IsListed(logs, name))
        throw DatabaseError(QStringLiteral("No log of the log list uses the table \"%1\"").arg(name));
    return SqlIdentifier::Quote(name);
}
