/*
 * Defines the logging category under which the platform code reports its warnings.
 */
#include "platform/PlatformLogging.h"

Q_LOGGING_CATEGORY(lcPlatform, "vornik.platform")
