#pragma once

#include <QLoggingCategory>

// Diagnostics of the widgets library; switched with QT_LOGGING_RULES="vornik.widgets*=false".
Q_DECLARE_LOGGING_CATEGORY(lcWidgets)
