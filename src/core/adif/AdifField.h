#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// One item of an ADIF record or header as read: the field name as the file
// spells it (names compare ignoring case), its value and the data type
// indicator when the file gives one.
struct AdifField {
    QString name;
    QString value;
    QString type;
};

// The value of the first field of that name, letter case ignored; empty when
// there is none.
QString AdifFieldValue(const QList<AdifField>& fields, QStringView name);
