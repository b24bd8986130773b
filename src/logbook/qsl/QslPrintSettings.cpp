#include "logbook/qsl/QslPrintSettings.h"

#include "data/settings/TIni.h"
#include "widgets/FormStorage.h"

namespace {

const QString kQslMainWindow = QStringLiteral("TfmEditNewQso");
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
    OneLine = storage.ReadValue(kQslMainWindow, QStringLiteral("QSLPrintOneLine"), 0).toInt() == 1;
    SortByManager = storage.ReadValue(kQslMainWindow, kSortByManager, SortByManager).toBool();
    InfoSwl = storage.ReadValue(kQslMainWindow, QStringLiteral("QSLinfoSWL"), DefaultInfoSwl()).toString();
    LabelProgram = storage.ReadValue(kQslMainWindow, QStringLiteral("QSLPrintProgram"), QString()).toString();
    LabelArguments = storage.ReadValue(kQslMainWindow, QStringLiteral("QSLPrintArguments"), QString()).toString();
}

void QslPrintSettings::Write(FormStorage& storage) const {
    TIni ini;
    OpenVovov(ini);
    ini.WriteString(kSection, QStringLiteral("Edit1_Text"), MessageNoCard);
    ini.WriteString(kSection, QStringLiteral("Edit2_Text"), MessageCard);
    storage.SaveValue(kQslMainWindow, QStringLiteral("QSLPrintOneLine"), OneLine ? 1 : 0);
    storage.SaveValue(kQslMainWindow, kSortByManager, SortByManager);
    storage.SaveValue(kQslMainWindow, QStringLiteral("QSLinfoSWL"), InfoSwl);
    storage.SaveValue(kQslMainWindow, QStringLiteral("QSLPrintProgram"), LabelProgram);
    storage.SaveValue(kQslMainWindow, QStringLiteral("QSLPrintArguments"), LabelArguments);
}
