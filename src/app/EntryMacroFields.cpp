/*
 * Answers macro fields by reading the main window's controls, the current log's station data and
 * the call-status cache at the moment of the request; nothing is stored here. Text is the central
 * lookup and leans on the private helpers for everything about the previous contact. Controls may
 * be absent, so each pointer is checked and a missing source gives an empty text, or the UTC clock
 * where a time is asked for.
 */
#include "app/EntryMacroFields.h"

#include "app/MainClock.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "cluster/weather/TfmAccuWeather.h"
#include "core/FileHelpers.h"
#include "core/FrequencyConversion.h"
#include "core/YesNo.h"
#include "data/CallStatusLines.h"
#include "data/TAdm.h"
#include "digimode/macros/MacroInterpreter.h"
#include "lookup/PreviousContactsPanel.h"
#include "widgets/FormStorage.h"

#include <QMainWindow>

QString EntryMacroFields::Text(MacroField field) const {
    const NewQsoPanel* entry = controls_.NewQSOPanel;
    const LogConfig& station = adm_.CurrentLog;
    // This first switch holds the fields that do not need the entry panel, or whose helper checks
    // for it. The rest break out to the null check and the second switch, so a field that reads
    // the panel belongs there.
    switch (field) {
    case MacroField::MyCall: return station.CallSign;
    case MacroField::MyName: return station.Name;
    case MacroField::MyQth: return station.QTH;
    case MacroField::MyGrid: return station.Grid;
    case MacroField::Weather:
        return TfmAccuWeather::WeatherText(host_.FormStorage1());
    case MacroField::Version: return ProgramVersionText();
    case MacroField::LocalTime:
        return controls_.LocalTime ? controls_.LocalTime->text() : QString();
    case MacroField::LastQso: return LastQso();
    case MacroField::CallStatusCaption: return CallStatusCaption();
    case MacroField::PrevCall: return PreviousContact() ? PreviousContact()->CallSign : QString();
    case MacroField::PrevNrs: return PreviousContact() ? PreviousContact()->QSOReportSent : QString();
    default: break;
    }
    if (!entry)
        return {};
    switch (field) {
    case MacroField::Calling: return entry->Calling.text();
    case MacroField::ReportSent: return entry->Reportsent.currentText();
    case MacroField::ReportReceived: return entry->Reportrcvd.currentText();
    case MacroField::Name: return entry->Name.text();
    case MacroField::Qth: return entry->QTH.text();
    case MacroField::Territory: return entry->Territory.text();
    case MacroField::Band: return entry->Band.currentText();
    case MacroField::QslVia: return entry->SQLVia.text();
    case MacroField::Date: return entry->mDate.text();
    case MacroField::Azimuth: return entry->azimuth.text();
    case MacroField::Distance: return entry->Distance.text();
    default: return {};
    }
}

// The time comes from the entry's own field, so a macro agrees with what the panel shows even when
// that differs from the clock.
QTime EntryMacroFields::LogTime() const {
    return controls_.NewQSOPanel ? controls_.NewQSOPanel->mTime.time()
                                 : QDateTime::currentDateTimeUtc().time();
}

int EntryMacroFields::DxLocalHour() const {
    const QDateTime local = MainClock::DxLocalTime(QDateTime::currentDateTimeUtc(), host_.DxTimeDiff());
    // An invalid local time falls back to the UTC hour, so callers receive an hour from 0 to 23 in
    // either case.
    return local.isValid() ? local.time().hour() : QDateTime::currentDateTimeUtc().time().hour();
}

const PreviousQso* EntryMacroFields::PreviousContact() const {
    if (!controls_.PreviousContacts)
        return nullptr;
    const PreviousQso* row = controls_.PreviousContacts->Model().RowAt(0);
    // A first row without a call sign counts as no contact, which lets callers test only for null.
    return row && !row->CallSign.isEmpty() ? row : nullptr;
}

QString EntryMacroFields::LastQso() const {
    const PreviousQso* row = PreviousContact();
    if (!row)
        return {};
    // The row stores a frequency and SQL-style flags, so both are converted here to a band name
    // and yes/no values for the text.
    return MacroInterpreter::LastQsoText(row->QSODate, FrequencyToBandName(row->QSOBand), row->QSOMode,
                                         YesNo::FromSql(row->QSLRec), YesNo::FromSql(row->LoTWRec),
                                         YesNo::FromSql(row->QSLReceQSLcc));
}

QString EntryMacroFields::CallStatusCaption() const {
    const NewQsoPanel* entry = controls_.NewQSOPanel;
    if (!entry)
        return {};
    // The contest panel's call; the entry's call stands in while it has none.
    const QString name = CallStatusLines::Name(entry->Calling.text().trimmed(),
                                               FrequencyToDigiBand(entry->Band.currentText()), entry->Mode.currentText());
    // The cache is searched by a name built from call, band and mode together, so the same call on
    // another band is a different lookup; no match gives an empty caption.
    const std::optional<CallStatusLines::Fields> fields = CallStatusLines::Find(adm_.CallStatusCache, name);
    return fields ? fields->Caption : QString();
}
