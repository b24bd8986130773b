#pragma once

#include "data/awards/AwardTable.h"

#include <QComboBox>
#include <QDialog>

class TIni;

// "Auto credit for the award": picks the award a contact is credited to. The
// list starts on the award last shown ([EditNewQso] Awards of the main
// settings file), and the award shown when the window goes, also after
// Cancel, is remembered there; the settings file must outlive the window.
class TfmAvtozachet : public QDialog {
    Q_OBJECT
public:
    TfmAvtozachet(const AwardTable& awards, const TIni& mainIni, QWidget* parent = nullptr);
    ~TfmAvtozachet() override;

    QComboBox RxDBLookupCombo1;
    // The award the list stands on; nullopt without awards.
    std::optional<qint64> AwardId() const;

private:
    const TIni& mainIni_;
};
