#pragma once

#include <QLoggingCategory>

// Diagnostics of the app library; QT_LOGGING_RULES="vornik.app*=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
