/*
 * Writes each statement, its parameters and its run time to a sink function while a switch
 * function says so. Begin starts the timer and writes the command, with every value first passing
 * IsSecret; End takes the time and writes it. One timer serves the whole object, so a Begin before
 * the previous End restarts the measure. Exceptions from the sink are logged and go no further.
 */
#include "data/sql/SqlTrace.h"

#include "data/DataLogging.h"
#include "platform/CurrentExceptionText.h"

#include <QRegularExpression>

namespace {

bool NamesPassword(const QString& name) {
    return name.contains(QStringLiteral("password"), Qt::CaseInsensitive);
}

// Reduces a column or placeholder as written in SQL to its bare name: both "[Password]" and
// ":Password" become "Password".
QString Bare(QString name) {
    name = name.trimmed();
    static const QString quotes = QStringLiteral("\"'`[]");
    while (!name.isEmpty() && quotes.contains(name.front()))
        name.remove(0, 1);
    while (!name.isEmpty() && quotes.contains(name.back()))
        name.chop(1);
    if (name.startsWith(':'))
        name.remove(0, 1);
    return name;
}

// INSERT INTO t (a, b) VALUES (:x, :y): the column that receives :paramName.
bool InsertedIntoPassword(const QString& sql, const QString& paramName) {
    // Captures the parenthesized list right before VALUES and the one right after it; neither may
    // contain parentheses itself.
    static const QRegularExpression insert(QStringLiteral(R"(\(([^()]*)\)\s*VALUES\s*\(([^()]*)\))"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = insert.match(sql);
    if (!match.hasMatch())
        return false;
    const QStringList columns = match.captured(1).split(',');
    const QStringList values = match.captured(2).split(',');
    // Lists are paired by position: with (Name, LoginPassword) VALUES (:n, :p), "p" is found at 1,
    // where the column names a password.
    for (int i = 0; i < values.size() && i < columns.size(); ++i) {
        if (Bare(values[i]).compare(paramName, Qt::CaseInsensitive) == 0 && NamesPassword(Bare(columns[i])))
            return true;
    }
    return false;
}

} // namespace

SqlTrace::SqlTrace(Sink sink, Switch enabled) : sink_(std::move(sink)), enabled_(std::move(enabled)) {}

bool SqlTrace::Enabled() const {
    // An empty sink or switch counts as off.
    return sink_ && enabled_ && enabled_();
}

bool SqlTrace::IsSecret(const QString& sql, const QString& paramName) {
    if (NamesPassword(paramName))
        return true;
    // Matches a column such as "LoginPassword" = :p. The closing \b keeps parameter p from
    // matching :pwd, and the name is escaped as it becomes part of the pattern.
    const QRegularExpression assigned(QStringLiteral(R"(\w*password\w*["'`\]]?\s*(=|<>|like)\s*:%1\b)")
                                          .arg(QRegularExpression::escape(paramName)),
                                      QRegularExpression::CaseInsensitiveOption);
    return assigned.match(sql).hasMatch() || InsertedIntoPassword(sql, paramName);
}

QString SqlTrace::ValueText(const QVariant& value) {
    if (value.isNull())
        return QStringLiteral("Null");
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

void SqlTrace::Begin(const QString& sql, const SqlParams& params) {
    // Started before the switch is asked, so LastElapsedMs also works with the trace off.
    timer_.start();
    if (!Enabled())
        return;
    try {
        sink_(QStringLiteral("............... "));
        sink_(sql);
        int index = 0;
        for (const SqlParam& param : params) {
            const QString value =
                IsSecret(sql, param.Name) ? QString::fromLatin1(Mask) : ValueText(param.Value);
            // Name and value go in together, so a "%3" inside the name is not taken for a
            // placeholder. Numbering starts at P[0].
            sink_(QStringLiteral("P[%1] %2 = %3").arg(index++).arg(param.Name, value));
        }
        sink_(QString());
    } catch (...) {
        // The trace never disturbs the statement it describes.
        qCWarning(lcDataSql, "Writing the trace of \"%s\" failed: %s", qUtf8Printable(sql),
                  qUtf8Printable(CurrentExceptionText()));
    }
}

void SqlTrace::End() {
    // Zero when no Begin came before; 1250 ms is written as 1.25 s.
    lastElapsedMs_ = timer_.isValid() ? timer_.elapsed() : 0;
    if (!Enabled())
        return;
    try {
        sink_(QStringLiteral("Execute time: %1 s.").arg(QString::number(lastElapsedMs_ / 1000.0, 'g', 15)));
    } catch (...) {
        qCWarning(lcDataSql, "Writing the execute time to the trace failed: %s",
                  qUtf8Printable(CurrentExceptionText()));
    }
}
