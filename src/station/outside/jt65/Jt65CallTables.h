#pragma once

#include <QString>
#include <QStringList>

// The add-on prefixes (339) and suffixes (12) that a JT65 station call may
// carry, numbered from 1 in the settings of JT65 programs.
const QStringList& Jt65Prefixes();
const QStringList& Jt65Suffixes();

// The station call as the JT65 program sends it: the prefix numbered pfx
// (1..339) and "/" before the call, "/" and the suffix numbered sfx (1..12)
// after it; a number out of range or no number adds nothing.
QString Jt65StationCall(const QString& call, const QString& pfx, const QString& sfx);
