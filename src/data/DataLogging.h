#pragma once

#include <QLoggingCategory>

// Diagnostics of the data library; QT_LOGGING_RULES="vornik.data*=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(lcData)
// Failures around the SQL statements themselves (the trace, rollbacks), filtered on their own.
Q_DECLARE_LOGGING_CATEGORY(lcDataSql)
