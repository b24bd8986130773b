#pragma once

#include <QLoggingCategory>

// Diagnostics of the cluster library (spots, maps); QT_LOGGING_RULES="vornik.cluster*=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(lcCluster)
