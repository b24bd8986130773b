#pragma once

#include <QLoggingCategory>

// Diagnostics of the rig link; QT_LOGGING_RULES="vornik.station.rig*=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(lcRig)
