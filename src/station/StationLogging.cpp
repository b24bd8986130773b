/*
 * Defines the logging category through which the station code reports diagnostics.
 */
#include "station/StationLogging.h"

Q_LOGGING_CATEGORY(lcStation, "vornik.station")
