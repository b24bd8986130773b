/*
 * Defines the category under which LogbookModule logs messages without a view.
 */
#include "logbook/LogbookLogging.h"

Q_LOGGING_CATEGORY(lcLogbook, "vornik.logbook")
