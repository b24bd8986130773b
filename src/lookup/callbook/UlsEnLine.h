#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>

// One line of EN.dat, the entity records of the FCC ULS public access files:
// pipe-separated fields without quoting, one record a line. By position
// (from 0): 0 record type "EN", 1 unique system identifier, 4 call sign,
// 5 entity type ("L" the licensee), 7 entity name, 8 first name, 9 middle
// initial, 10 last name, 15 street address, 16 city, 17 state, 18 ZIP code.
// The layout has 27 fields; later layouts add more at the end.
namespace UlsEnLine {

constexpr int FieldCount = 27;
constexpr int MaxCallLength = 10;

enum Field {
    RecordType = 0,
    SystemId = 1,
    CallSign = 4,
    EntityType = 5,
    EntityName = 7,
    FirstName = 8,
    LastName = 10,
    City = 16,
    State = 17,
};

using Fields = std::array<QByteArrayView, FieldCount>;

// The first FieldCount fields of a line (a trailing CR dropped). False for a
// line that is no entity record: another record type, too few fields, or a
// call sign that is empty, too long or not letters, digits and '/'.
bool Split(QByteArrayView line, Fields& fields);

// The unique system identifier; 0 when it is not a number.
quint64 SystemIdOf(const Fields& fields);

// A field's text: UTF-8 where it is valid, else Latin-1.
QString Text(QByteArrayView field);

} // namespace UlsEnLine
