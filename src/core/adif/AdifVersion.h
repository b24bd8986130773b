#pragma once

#include <QString>

// The ADIF version every file of this program declares: its records carry
// ADIF 3 fields (SUBMODE).
inline QString AdifVersion() {
    return QStringLiteral("3.1.4");
}

// The header field naming it, its length counted from the value:
// "<ADIF_VER:5>3.1.4".
inline QString AdifVersionField() {
    const QString version = AdifVersion();
    return QStringLiteral("<ADIF_VER:%1>%2").arg(version.size()).arg(version);
}
