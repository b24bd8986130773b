#include "widgets/WidgetsLogging.h"

Q_LOGGING_CATEGORY(lcWidgets, "vornik.widgets")
