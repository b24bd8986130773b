#include "awards/AwardsLogging.h"

Q_LOGGING_CATEGORY(lcAwards, "vornik.awards")
