#pragma once

#include <QLoggingCategory>

// Diagnostics of the platform library; QT_LOGGING_RULES="vornik.platform*=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
