#include "lookup/callbook/CallbookSettings.h"

#include "widgets/FormStorage.h"

namespace {

const QString kMainWindow = QStringLiteral("TfmEditNewQso");

} // namespace

bool CallbookSettings::Flag(const char* name, bool defaultValue) const {
    return storage_.ReadValue(kMainWindow, QLatin1String(name), defaultValue).toBool();
}

bool CallbookSettings::LocalCallbook() const {
    return Flag("Internalreferencebooks2_Checked", true);
}

bool CallbookSettings::FindQrz() const {
    return Flag("Find_QRZ", false);
}

bool CallbookSettings::FindRac() const {
    return Flag("Find_RAC", false);
}

QString CallbookSettings::RacCdDrive() const {
    return storage_.ReadValue(kMainWindow, QStringLiteral("RAC_CD_Drive"), QStringLiteral("E:\\")).toString();
}

bool CallbookSettings::ExtCallbook() const {
    return Flag("cbExtCallbook", true);
}

bool CallbookSettings::VfSoftRac() const {
    return Flag("vf-softRAC", false);
}

QString CallbookSettings::VfSoftRacPath() const {
    return storage_
        .ReadValue(kMainWindow, QStringLiteral("vf-softRACPath"),
                   QStringLiteral("C:\\Program Files\\VF-Soft\\RAC\\Tables\\RAC.DB"))
        .toString();
}

void CallbookSettings::SetVfSoftRac(bool on) {
    storage_.SaveValue(kMainWindow, QStringLiteral("vf-softRAC"), on);
}
