#pragma once

#include <QLoggingCategory>

// Diagnostics of the app library; switched with QT_LOGGING_RULES="vornik.app*=false".
Q_DECLARE_LOGGING_CATEGORY(lcApp)
