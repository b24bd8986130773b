#pragma once

#include <QByteArrayView>
#include <QString>

// Fixed-size text fields of the binary record files: a length byte followed
// by `capacity` bytes of code page 1251; bytes past the length are ignored.
namespace ShortStringField {

// Writes the text, its code-page bytes cut to capacity, at `at` (capacity + 1 bytes).
void Put(char* at, const QString& text, int capacity);
QString Get(const char* at, int capacity);

} // namespace ShortStringField
