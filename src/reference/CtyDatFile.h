#pragma once

#include "reference/TCtyRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// Reader of the CTY.DAT country file: a header line per entity
// ("name: cq: itu: cont: lat: lon: offset: prefix:") followed by its aliases,
// separated by "," and ended by ";". Aliases may carry the overrides
// "(cq)", "[itu]", "<lat/lon>", "{cont}" and "~offset~"; "=" marks a whole call.
class CtyDatFile {
public:
    // Every alias in file order. An entity whose header does not convert is
    // skipped and described in `errors` (when given).
    static std::vector<TCtyRecord> Parse(const QByteArray& text, QStringList* errors = nullptr);

    // Reads and parses the file; false when it cannot be opened.
    static bool Read(const QString& path, std::vector<TCtyRecord>& records, QStringList* errors = nullptr);
};
