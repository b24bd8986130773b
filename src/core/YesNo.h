#pragma once

#include <QVariant>

// Yes/No columns hold -1 for true and 0 for false, so the sum of a flag column
// is minus the number of rows where it is true: "a sum below 0" means at least
// one, and the sum multiplied by -1 is the count. Read any non-zero as true.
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
