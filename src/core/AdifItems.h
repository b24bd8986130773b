#pragma once

#include <QString>
#include <QStringList>

// ADIF items as outside programs hand them over.

// "<NAME:length>value"; empty when value is blank. The length counts the
// UTF-8 bytes of the value as given, blanks included ("<QTH:12>Москва").
QString MakeAdifField(const QString& name, const QString& value);

// The fields of an ADIF text (header and records alike) as NAME=value lines,
// sorted ignoring case; empty for a blank text. Read by AdifReader, so
// lengths count as they do in files; a last record may lack its <EOR>.
QStringList ParseAdifRecord(const QString& text);
