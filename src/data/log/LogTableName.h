#pragma once

#include <QString>

class SqlExecutor;

// The one gate through which a log table's name reaches SQL text: it must have
// the form "Log_" plus 14 digits and be named by a row of the log list
// (Aconfig.LogFileName); the template "Log" passes where the caller allows it.
class LogTableName {
public:
    enum class TemplateRule { Refused, Allowed };

    static bool IsWellFormed(const QString& name);
    static bool IsListed(const SqlExecutor& logs, const QString& name);
    // The quoted name for SQL text; throws DatabaseError for any other name.
    static QString Checked(const SqlExecutor& logs, const QString& name,
                           TemplateRule rule = TemplateRule::Refused);

    static constexpr const char* TemplateName = "Log";
};
