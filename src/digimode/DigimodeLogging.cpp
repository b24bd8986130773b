/*
 * Defines lcDigimode and the name that logging rules filter it by.
 */
#include "digimode/DigimodeLogging.h"

Q_LOGGING_CATEGORY(lcDigimode, "vornik.digimode")
