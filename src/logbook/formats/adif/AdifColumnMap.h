#pragma once

#include "core/adif/AdifRecord.h"
#include "data/ModeTable.h"
#include "logbook/entry/BandSelector.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

struct QsoRecord;

// What the column map reads from the log and the main window.
struct AdifColumnMapSettings {
    // TIME_OFF is the QSO's time when a record has both times; else TIME_ON.
    bool TimeOffWins = true;
    // How QSOBand is written (the main window's frequency format).
    FrequencyFormat Format = FrequencyFormat::Freqformat1;
    // The mode table: ADIF names map to the log's modes and their reports.
    QList<ModeTable::Entry> Modes;
    // The open log's QSL text, for records that bring none.
    QString DefaultQslInfo;
    // The open log's own call: an OPERATOR that names it is what the log
    // already knows, not a value lost.
    QString OwnCall;
};

// Writes the fields of one ADIF record into a log row that holds the import's
// defaults. Fields the log has no column for (APP_..., user fields, an
// OPERATOR other than the log's own call) are left out and named, as is
// every value or part of one the log cannot keep. A value that cannot be
// converted (a date that is not yyyymmdd) ends the map: the columns set
// before it keep their values.
class AdifColumnMap {
public:
    explicit AdifColumnMap(AdifColumnMapSettings settings);

    // True when every field converted; else FailedField names the first
    // that did not.
    bool Apply(const AdifRecord& record, QsoRecord& qso);
    QString FailedField() const { return failed_; }
    const AdifColumnMapSettings& Settings() const { return settings_; }
    // After Apply: whether the record has a call, which a record must have to count.
    bool HasCall() const;
    // After Apply: the values of the record the row does not keep, one entry
    // each, by field name ("MY_GRIDSQUARE", "TIME_ON (seconds)").
    const QStringList& NotKept() const { return notKept_; }

    // A county as the log keeps it in State4: "," as "-", blanks as "_".
    static QString CountyText(const QString& cnty);

    // Field numbers of the names the map reads.
    enum Item : int;

private:
    void Collect(const AdifRecord& record);
    int ItemOf(const QString& name);
    const QString& Value(int item) const;
    bool Has(int item) const { return !Value(item).isEmpty(); }
    bool MapItems(QsoRecord& qso);
    bool MapTime(int item, QsoRecord& qso);
    void MapFrequency(QsoRecord& qso);
    // The band column's text in the chosen format; where that is longer than
    // the column, the same frequency written shorter when it fits.
    static QString FittingBandText(const QString& text, double khz);
    void MapMode(QsoRecord& qso);
    // The row of an ADIF mode name, else of the log's own name for it.
    const ModeTable::Entry* FindMode(const QString& mode) const;
    // The row whose own name (not its ADIF name) is the mode.
    const ModeTable::Entry* FindLogMode(const QString& mode) const;

    AdifColumnMapSettings settings_;
    BandSelector bands_;
    QHash<QString, int> itemOfName_; // as the files spell names
    // The reader hands every field of one name the same shared text: known by
    // its address, a name is found without reading it, so threads that map
    // records never touch the text the reader keeps counting references to.
    // Each entry keeps its text, so no other text can take its address.
    QHash<const QChar*, std::pair<QString, int>> itemOfText_;
    std::array<QString, 64> values_;
    std::array<bool, 64> seen_{};
    QHash<QString, QString> upperNames_; // the names of fields the log has no column for, as listed
    QStringList notKept_;
    QString rstSent_;
    QString rstReceived_;
    QString failed_;
};
