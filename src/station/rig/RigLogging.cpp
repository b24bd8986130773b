/*
 * Defines the logging category that carries the rig link's diagnostics.
 */
#include "station/rig/RigLogging.h"

Q_LOGGING_CATEGORY(lcRig, "vornik.station.rig")
