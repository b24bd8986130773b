#pragma once

#include <QLoggingCategory>

// Diagnostics of the logbook library; switched with QT_LOGGING_RULES="vornik.logbook*=false".
Q_DECLARE_LOGGING_CATEGORY(lcLogbook)
