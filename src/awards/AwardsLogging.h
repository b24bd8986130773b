#pragma once

#include <QLoggingCategory>

// Diagnostics of the award library; QT_LOGGING_RULES="vornik.awards*=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(lcAwards)
