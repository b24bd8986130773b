#pragma once

#include "lookup/callbook/DbfCallbookReader.h"
#include "lookup/callbook/ExternalCallbookSearch.h"

#include <functional>

// The outside call-book databases of ExtCallbook.vaz, asked in the file's
// order. A database whose file is missing is skipped. dBase tables are read
// here; the ".dat" databases of other tools need a search library that exists
// only for Windows, so they answer "not found".
class ExtCallbookDatabases : public ExternalCallbookSearch {
public:
    // vazPath: where ExtCallbook.vaz lies (the data folder's file).
    explicit ExtCallbookDatabases(std::function<QString()> vazPath);

    // Throws std::runtime_error when ExtCallbook.vaz exists but cannot be read.
    QStringList SearchAll(const QString& call) override;

    // Whether a database file of this name can be searched on this machine.
    static bool CanSearch(const QString& path);

private:
    std::function<QString()> vazPath_;
    DbfCallbookReader dbf_;
};
