#pragma once

#include <QLoggingCategory>

// Diagnostics of the reference library; QT_LOGGING_RULES="vornik.reference*=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(lcReference)
