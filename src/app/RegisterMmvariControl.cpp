/*
 * Ignores its argument and returns a constant, without side effects.
 */
#include "app/RegisterMmvariControl.h"

bool RegisterMmvariControl(const QString&) {
    return false;
}
