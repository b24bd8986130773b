#pragma once

#include <QString>
#include <QStringList>

// The lines as one comma-separated line, the form the LAN messages travel in:
// an item holding a blank or control character, a comma or a double quote is
// enclosed in double quotes with its quotes doubled.
QString CommaText(const QStringList& items);

// The items of a comma-separated line: items end at a comma or a blank (any
// character up to ' '), an item in double quotes is taken whole with its
// doubled quotes made single, and a comma right before the end adds an empty
// item.
QStringList SplitCommaText(const QString& text);
