#include "logbook/formats/cabrillo/TfmCabrillo.h"

#include "logbook/formats/cabrillo/CabrilloHeader.h"

namespace {

QStringList ArrlSections() {
    return QStringLiteral("DX AB AK AL AR AZ BC CO CT DE EB EM ENY EP EW GA IA ID IL IN KS KY LA LAX MAR MB MDC "
                          "ME MI MN MO MS MT NC ND NE NFL NH NL NLI NM NNJ NNY NTX NV NWT OH OK ON OR ORG PAC PR "
                          "QC RI SB SC SCV SD SDG SF SFL SJV SK SNJ STX SV TN UT VA VI VT WCF WI WMA WNY WPA WTX "
                          "WV WWA WY")
        .split(QLatin1Char(' '));
}

} // namespace

TfmCabrillo::TfmCabrillo(FormStorage& storage, Hooks hooks, QWidget* parent)
    : CabrilloWindow({QStringLiteral("TfmCabrillo"), QStringLiteral("Cabrillo 2"), QStringLiteral("Cabrillo.cb2"),
                      QStringLiteral("Cabrillo templates (*.cb2)"), QStringLiteral("Template files Cabrillo (*.cb2)"),
                      QStringLiteral("cb2"), QStringLiteral("Cabrillo")},
                     storage, std::move(hooks), parent) {
    AddLine(QStringLiteral("CONTEST"));
    AddLine(QStringLiteral("CALLSIGN"), true);
    AddList(QStringLiteral("ARRL_SECTION"), QStringList{QString()} + ArrlSections());
    AddList(QStringLiteral("CATEGORY_OPERATOR"),
            {"SINGLE-OP", "SINGLE-OP-ASSISTED", "MULTI-ONE", "MULTI-TWO", "MULTI-MULTI", "SCHOOL-CLUB ",
             "SINGLE-OP-QRP-PORTABLE", "ROVER", "MULTI-LIMITED", "MULTI-UNLIMITED", "CHECKLOG", "SWL"});
    AddList(QStringLiteral("CATEGORY_BAND"), {"", "ALL", "160M", "80M", "40M", "20M", "15M", "10M", "LIMITED"});
    AddList(QStringLiteral("CATEGORY_POWER"), {"", "HIGH", "LOW", "QRP"});
    AddList(QStringLiteral("CATEGORY_MODE"), {"", "CW", "SSB", "MIXED"});
    AddLine(QStringLiteral("CLAIMED_SCORE"), true).setText(QStringLiteral("0"));
    AddLine(QStringLiteral("NAME"));
    AddLine(QStringLiteral("OPERATORS"));
    AddLine(QStringLiteral("CLUB"));
    AddMemo(QStringLiteral("ADDRESS"));
    AddMemo(QStringLiteral("SOAPBOX"));
    SingleLine = &AddCheck(
        QStringLiteral("CheckBoxCategory"),
        QStringLiteral("Print a single line :  CATEGORY-OPERATOR  CATEGORY-BAND CATEGORY-MODE CATEGORY-POWER"));
    RestoreFields();
}

QStringList TfmCabrillo::BuildHeader() const {
    CabrilloHeaderFields fields = HeaderFields();
    fields.SingleLine = SingleLine->isChecked();
    return CabrilloHeader::Version2(fields, VersionText());
}
