#pragma once

#include "core/BandTable.h"
#include "data/log/UserLists.h"
#include "logbook/entry/BandSelector.h"

#include <QString>
#include <functional>

struct QsoRecord;

// The common part of every maintenance run over a stored contact: a band name
// in the band field becomes the band's lower edge in the chosen frequency
// format, the derived columns are computed again, the zones are padded to two
// digits, and an empty QSL information takes the log's own.
// It works from copies of the band table and the user lists taken when it is
// made, so several threads may use one normalizer at once while the program's
// own tables change.
class LogRowNormalizer {
public:
    // The derived columns of the one write path (ShortNote, DigiBand, QSLSent,
    // CallSign without blanks, Call, WPX, USERS). One given here must be safe
    // to call from several threads at once.
    using DeriveColumns = std::function<void(QsoRecord&)>;

    LogRowNormalizer(FrequencyFormat format, DeriveColumns derive);

    void Apply(QsoRecord& qso, const QString& logQslInfo) const;

    // The band field after the band-name step: unchanged unless it names a band
    // ("20M") of the band table.
    QString BandFieldText(const QString& bandText) const;
    // "5" -> "05"; an empty zone stays empty.
    static QString PadZone(const QString& zone);

private:
    FrequencyFormat format_;
    DeriveColumns derive_;
    TBandTable bands_;
    UserLists lists_;
};
