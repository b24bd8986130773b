#pragma once

#include <QLoggingCategory>

// Diagnostics of the digital-mode library; QT_LOGGING_RULES="vornik.digimode*=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(lcDigimode)
