#pragma once

#include <QLoggingCategory>

// Diagnostics of the station library; QT_LOGGING_RULES="vornik.station*=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(lcStation)
