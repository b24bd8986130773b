#pragma once

#include "lookup/callbook/DbfCallbookReader.h"
#include "lookup/callbook/ExternalCallbookSearch.h"
#include "lookup/callbook/UlsCallbookReader.h"

#include <functional>

// The outside call-book databases of ExtCallbook.vaz, asked in the file's
// order. A database whose file is missing is skipped. dBase tables (.dbf) and
// the FCC ULS amateur database's EN.dat are read; any other file answers
// nothing.
class ExtCallbookDatabases : public ExternalCallbookSearch {
public:
    // vazPath: where ExtCallbook.vaz lies (the data folder's file);
    // indexFolder: where the EN.dat indexes are kept.
    ExtCallbookDatabases(std::function<QString()> vazPath, std::function<QString()> indexFolder);

    // Throws std::runtime_error when ExtCallbook.vaz exists but cannot be read.
    QStringList SearchAll(const QString& call) override;

    // Why an existing database file is not searched; empty when it is searched
    // or when there is no such file.
    static QString NotSearchedReason(const QString& path);

    UlsCallbookReader& Uls() { return uls_; }

private:
    static bool IsDbf(const QString& path);

    std::function<QString()> vazPath_;
    DbfCallbookReader dbf_;
    UlsCallbookReader uls_;
};
