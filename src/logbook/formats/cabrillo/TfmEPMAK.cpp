#include "logbook/formats/cabrillo/TfmEPMAK.h"

#include "logbook/formats/cabrillo/CabrilloHeader.h"

TfmEPMAK::TfmEPMAK(FormStorage& storage, Hooks hooks, QWidget* parent)
    : CabrilloWindow({QStringLiteral("TfmEPMAK"), QStringLiteral("Cabrillo 3 (ERMAK)"), QStringLiteral("Ermak1.erm"),
                      QStringLiteral("Все файлы (*.erm)"), QStringLiteral("Ermak files (*.erm)"),
                      QStringLiteral("erm"), QStringLiteral("Ermak")},
                     storage, std::move(hooks), parent) {
    // Every category starts unchosen: only what the operator picks is written.
    AddLine(QStringLiteral("CONTEST"));
    AddLine(QStringLiteral("CALLSIGN"), true);
    AddList(QStringLiteral("CATEGORY_OPERATOR"), {"SINGLE-OP", "MULTI-OP", "MULTI-OP-2", "CHECKLOG"}, true);
    AddList(QStringLiteral("CATEGORY_BAND"),
            {"ALL", "160M ", "80M ", "40M ", "20M ", "15M ", "10M ", "6M ", "2M ", "222 ", "432 ", "902 ",
             "1.2G"},
            true);
    AddList(QStringLiteral("CATEGORY_MODE"), {"SSB", "CW", "DIGI", "MIXED"}, true);
    AddList(QStringLiteral("CATEGORY_POWER"), {"HIGH", "LOW", "QRP"}, true);
    AddList(QStringLiteral("CATEGORY_ASSISTED"), {"ASSISTED", "NON-ASSISTED"}, true);
    AddList(QStringLiteral("CATEGORY_STATION"),
            {"FIXED ", "MOBILE ", "PORTABLE ", "ROVER ", "EXPEDITION ", "HQ ", "SCHOOL "}, true);
    AddList(QStringLiteral("CATEGORY_TIME"), {"6-HOURS ", "12-HOURS ", "24-HOURS "}, true);
    AddList(QStringLiteral("CATEGORY_TRANSMITTER"), {"ONE ", "TWO ", "LIMITED ", "UNLIMITED ", "SWL ", ""},
            true);
    AddList(QStringLiteral("CATEGORY_OVERLAY"),
            {"YL", "JR", "JR-13", "JR-15", "JR-18", "JR-19", "VETERAN", "SPECIAL", "OVER-50", "OVER-100",
             "POLAR"},
            true);
    AddLine(QStringLiteral("CLAIMED_SCORE"), true).setText(QStringLiteral("0"));
    AddLine(QStringLiteral("LOCATION"));
    AddLine(QStringLiteral("CLUB"));
    AddLine(QStringLiteral("CREATED_BY"));
    AddLine(QStringLiteral("EMAIL"));
    AddLine(QStringLiteral("NAME"));
    AddMemo(QStringLiteral("ADDRESS"));
    AddMemo(QStringLiteral("OPERATORS"));
    AddMemo(QStringLiteral("SOAPBOX"));
    AddLine(QStringLiteral("OFFTIME"));
    RestoreFields();
}

void TfmEPMAK::ShowDesigner() {
    if (auto* created = qobject_cast<QLineEdit*>(Field(QStringLiteral("CREATED_BY"))))
        created->setText(QStringLiteral("VORNIK log v.") + VersionText());
    CabrilloWindow::ShowDesigner();
}

QStringList TfmEPMAK::BuildHeader() const {
    return CabrilloHeader::Version3(HeaderFields());
}
