/*
 * Defines the data library's two logging categories, once for all users.
 */
#include "data/DataLogging.h"

Q_LOGGING_CATEGORY(lcData, "vornik.data")
Q_LOGGING_CATEGORY(lcDataSql, "vornik.data.sql")
