#include "contest/ContestLogging.h"

Q_LOGGING_CATEGORY(lcContest, "vornik.contest")
