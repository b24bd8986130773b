#pragma once

#include <QString>
#include <QStringList>

// ADIF items as outside programs hand them over.

// "<NAME:length>value"; empty when value is blank. The length counts the
// UTF-8 bytes of the value as given, blanks included ("<QTH:12>Москва").
QString MakeAdifField(const QString& name, const QString& value);

// One ADIF record as NAME=value lines, sorted ignoring case; empty for a blank
// text. A declared length is honoured when it ends at the text's end or just
// before the next item, so a value may hold "<"; otherwise the value runs up to
// the next "<". Tags without a length (<EOR>, <EOH>) are skipped.
QStringList ParseAdifRecord(const QString& text);
