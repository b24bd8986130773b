#pragma once

#include <QString>

class FormStorage;
class TIni;

// The switches the spot store filters by, read once per batch so the parser
// needs no settings files.
struct SpotFilterSettings {
    enum class ShowOnly { None, NewCountries, NeededQsl };

    bool ShowTableData = true;      // the stored spots are judged again at every batch
    bool DoNotShowRepeated = false; // worked calls ("*", "*!") are not shown
    bool ShowQslInfo = true;        // the confirmation of the country is looked up
    ShowOnly Only = ShowOnly::None;
    bool HideDuplicates = true; // one row per call and frequency, else per spotter and frequency
    bool Statistic = true;      // the newest row becomes current after a batch
    bool Phone = true;
    bool Cw = true;
    bool Other = true;
    QString PhoneMode;
    QString CwMode;
    QString OtherMode;
    int DeleteSpotsOlder = 5; // minutes

    SpotFilterSettings();

    // False when the mode falls in a group whose box is cleared: the mode,
    // upper-cased between colons, occurs in the upper-cased group text.
    bool ModeTaken(const QString& mode) const;

    // mainIni: the main window's INI file; storage: the program's settings store.
    static SpotFilterSettings Read(const TIni& mainIni, const FormStorage& storage);
};
