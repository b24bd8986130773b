#pragma once

#include <QLoggingCategory>

// Diagnostics of the core library; QT_LOGGING_RULES="vornik.core*=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(lcCore)
