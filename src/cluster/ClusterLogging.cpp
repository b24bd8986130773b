#include "cluster/ClusterLogging.h"

Q_LOGGING_CATEGORY(lcCluster, "vornik.cluster")
