#pragma once

#include <QLoggingCategory>

// Diagnostics of the core library; switched with QT_LOGGING_RULES="vornik.core*=false".
Q_DECLARE_LOGGING_CATEGORY(lcCore)
