#pragma once

#include <QLoggingCategory>

// Diagnostics of the contest library; switched with QT_LOGGING_RULES="vornik.contest*=false".
Q_DECLARE_LOGGING_CATEGORY(lcContest)
