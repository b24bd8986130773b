#pragma once

#include <QString>
#include <QStringList>

// The lines as one comma-separated line, the form the LAN messages travel in:
// an item holding a blank or control character, a comma or a double quote is
// enclosed in double quotes with its quotes doubled.
QString CommaText(const QStringList& items);
