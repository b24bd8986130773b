#pragma once

#include <QLoggingCategory>

// Diagnostics of the data library; switched with QT_LOGGING_RULES="vornik.data*=false".
Q_DECLARE_LOGGING_CATEGORY(lcData)
// The SQL statements' own troubles (the trace, rollbacks), apart from the rest.
Q_DECLARE_LOGGING_CATEGORY(lcDataSql)
