/*
 * Holds the one definition of the logging category the header declares.
 */
#include "app/AppLogging.h"

Q_LOGGING_CATEGORY(lcApp, "vornik.app")
