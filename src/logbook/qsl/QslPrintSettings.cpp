#include "logbook/qsl/QslPrintSettings.h"

#include "data/settings/TIni.h"
#include "widgets/FormStorage.h"

namespace {

const QString kPrintSettingsWindow = QStringLiteral("TfmEditNewQso");
const QString kSection = QStringLiteral("QSLservice");
// The value's name carries two Cyrillic "а" between "m", "n" and "g".
const QString kSortByManager = QStringLiteral("SortQSLm\u0430n\u0430ger");

void OpenVovov(TIni& ini) {
    ini.SetFilename(QStringLiteral("vovov.ini"));
}

} // namespace

void QslPrintSettings::Read(const FormStorage& storage) {
    TIni ini;
    OpenVovov(ini);
    MessageNoCard = ini.ReadString(kSection, QStringLiteral("Edit1_Text"), DefaultMessageNoCard());
    MessageCard = ini.ReadString(kSection, QStringLiteral("Edit2_Text"), DefaultMessageCard());
    OneLine = storage.ReadValue(kPrintSettingsWindow, QStringLiteral("QSLPrintOneLine"), 0).toInt() == 1;
    SortByManager = storage.ReadValue(kPrintSettingsWindow, kSortByManager, SortByManager).toBool();
    InfoSwl = storage.ReadValue(kPrintSettingsWindow, QStringLiteral("QSLinfoSWL"), DefaultInfoSwl()).toString();
    LabelProgram = storage.ReadValue(kPrintSettingsWindow, QStringLiteral("QSLPrintProgram"), QString()).toString();
    LabelArguments = storage.ReadValue(kPrintSettingsWindow, QStringLiteral("QSLPrintArguments"), QString()).toString();
}

void QslPrintSettings::Write(FormStorage& storage) const {
    TIni ini;
    OpenVovov(ini);
    ini.WriteString(kSection, QStringLiteral("Edit1_Text"), MessageNoCard);
    ini.WriteString(kSection, QStringLiteral("Edit2_Text"), MessageCard);
    storage.SaveValue(kPrintSettingsWindow, QStringLiteral("QSLPrintOneLine"), OneLine ? 1 : 0);
    storage.SaveValue(kPrintSettingsWindow, kSortByManager, SortByManager);
    storage.SaveValue(kPrintSettingsWindow, QStringLiteral("QSLinfoSWL"), InfoSwl);
    storage.SaveValue(kPrintSettingsWindow, QStringLiteral("QSLPrintProgram"), LabelProgram);
    storage.SaveValue(kPrintSettingsWindow, QStringLiteral("QSLPrintArguments"), LabelArguments);
}
