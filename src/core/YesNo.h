#pragma once

#include <QVariant>

// Yes/No columns keep Jet's values, so SQL that sums flags ("a sum below 0",
// "multiplied by -1") holds: true is -1, false 0. Read any non-zero as true.
namespace YesNo {

constexpr int True = -1;
constexpr int False = 0;

constexpr int ToSql(bool value) {
    return value ? True : False;
}
inline bool FromSql(const QVariant& value) {
    return value.toLongLong() != 0;
}

} // namespace YesNo
