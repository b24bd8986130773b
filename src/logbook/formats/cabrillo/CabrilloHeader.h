#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// What the operator filled into the header fields of a Cabrillo window, by
// field name ("CONTEST", "CATEGORY_OPERATOR", ...); the memos ADDRESS,
// SOAPBOX and (3.0) OPERATORS hold their lines separated by "\n".
struct CabrilloHeaderFields {
    QHash<QString, QString> Values;
    // 2.0: one "CATEGORY:" line in place of the four CATEGORY- lines.
    bool SingleLine = false;

    QString Value(const QString& name) const { return Values.value(name); }
};

// The header lines of the two Cabrillo versions.
namespace CabrilloHeader {

// 2.0: the category, score and operator lines always, the others only when filled.
QStringList Version2(const CabrilloHeaderFields& fields, const QString& versionText);
// 3.0: every tag only when its field is not blank.
QStringList Version3(const CabrilloHeaderFields& fields);

// Why the header lines cannot be sent: an address of more than 6 lines or a
// line of it longer than 45 characters; empty when they can.
QStringList Faults(const QStringList& lines);

// The lines in ASCII, Russian letters and accented ones transliterated; the
// lines that cannot be are put into *refused.
QStringList InAscii(const QStringList& lines, QStringList* refused);

} // namespace CabrilloHeader
