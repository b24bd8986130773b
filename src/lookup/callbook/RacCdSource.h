#pragma once

#include "lookup/callbook/CallbookSource.h"

#include <QByteArray>

class CallbookSettings;
class RacCdLibrary;

// The RAC CD-ROM, asked when "Find_RAC" is on and the answer lacks a name or
// a QTH (empty here means of length 0: blanks count as filled). Every error of
// the library is swallowed.
class RacCdSource : public CallbookSource {
public:
    // The library's buffers hold a folder of 80 and a call of 7 characters;
    // longer ones are not asked.
    static constexpr int MaxFolderLength = 80;
    static constexpr int MaxCallLength = 7;

    explicit RacCdSource(const CallbookSettings& settings) : settings_(settings) {}
    void SetLibrary(RacCdLibrary* library) { library_ = library; }

    void Find(const QString& call, TFindCallbook& answer) override;

    // The folder the library is given: the setting trimmed, with a separator at the end.
    static QString CdFolder(const QString& setting);
    static void FillFromRacReply(const QByteArray& reply, TFindCallbook& answer);

private:
    const CallbookSettings& settings_;
    RacCdLibrary* library_ = nullptr;
};
