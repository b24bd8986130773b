/*
 * Defines the logging category that lookup code passes to qCWarning.
 */
#include "lookup/LookupLogging.h"

Q_LOGGING_CATEGORY(lcLookup, "vornik.lookup")
