#pragma once

#include "data/awards/AwardTable.h"

#include <QDate>
#include <QStringList>

#include <functional>

class TerritoryFinder;

// "Create filter": the DXCC prefixes of the countries an award's items lie
// in, for awards whose items are calls or prefixes. An item no look-up
// resolves goes to the error list; the build goes on.
class AwardFilterBuild {
public:
    struct Result {
        QStringList Prefixes; // sorted, each once
        QStringList Errors;   // "AKey Description"
        bool Stopped = false;
    };

    explicit AwardFilterBuild(const TerritoryFinder& finder);

    // Whether the build applies to an award of this Field and Type.
    static bool Applies(const QString& field, const QString& type);
    // The prefixes of the items; stop is asked before each item.
    Result Build(const QString& field, const QList<AwardItem>& items, const QDate& today,
                 const std::function<bool(int done, int total)>& stop = {}) const;

    // The error list as written to the data folder: two heading lines, then the errors.
    static QString ErrorFileText(const QStringList& errors);
    static QString ErrorFileName(const QDate& today); // "IERROR_dd_mm_yyyy.txt"

private:
    const TerritoryFinder& finder_;
};
