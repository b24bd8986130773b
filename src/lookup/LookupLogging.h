#pragma once

#include <QLoggingCategory>

// Diagnostics of the lookup library; QT_LOGGING_RULES="vornik.lookup*=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(lcLookup)
