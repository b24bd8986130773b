#pragma once

#include "TIni.h"

#include <QString>

// The two settings files in the data folder through which outside programs
// follow the contact being entered: vovov.ini and loginput.ini, section "QSO".
// Each change of a field is written at once, so the files always hold the
// panel as it stands.
class ExchangeFiles {
public:
    ExchangeFiles();

    void WriteVovov(const QString& key, const QString& value) const;
    void WriteLogInput(const QString& key, const QString& value) const;

    // "Name"/"TName" into vovov.ini and "Name" into loginput.ini; the same for QTH.
    void WriteName(const QString& name) const;
    void WriteQth(const QString& qth) const;
    // Both files.
    void WriteBoth(const QString& key, const QString& value) const;

    const TIni& Vovov() const { return vovov_; }
    const TIni& LogInput() const { return loginput_; }

    static constexpr const char* Section = "QSO";

private:
    TIni vovov_;
    TIni loginput_;
};
