#pragma once

#include <QString>

// The digital-mode engine is part of the program, so there is no control to
// register: always false ("not registered"), which start-up ignores.
bool RegisterMmvariControl(const QString& libraryFile);
