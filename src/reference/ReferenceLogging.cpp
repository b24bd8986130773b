/*
 * Defines the logging category once for all users of its header.
 */
#include "reference/ReferenceLogging.h"

Q_LOGGING_CATEGORY(lcReference, "vornik.reference")
