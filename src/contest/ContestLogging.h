#pragma once

#include <QLoggingCategory>

// Diagnostics of the contest library; QT_LOGGING_RULES="vornik.contest*=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(lcContest)
