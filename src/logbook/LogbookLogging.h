#pragma once

#include <QLoggingCategory>

// Diagnostics of the logbook library; QT_LOGGING_RULES="vornik.logbook*=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(lcLogbook)
