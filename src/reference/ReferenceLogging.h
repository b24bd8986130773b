#pragma once

#include <QLoggingCategory>

// Diagnostics of the reference library; switched with QT_LOGGING_RULES="vornik.reference*=false".
Q_DECLARE_LOGGING_CATEGORY(lcReference)
