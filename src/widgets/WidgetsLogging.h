#pragma once

#include <QLoggingCategory>

// Diagnostics of the widgets library; QT_LOGGING_RULES="vornik.widgets*=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(lcWidgets)
