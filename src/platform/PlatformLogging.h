#pragma once

#include <QLoggingCategory>

// Diagnostics of the platform library; switched with QT_LOGGING_RULES="vornik.platform*=false".
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
