#pragma once

#include "digimode/macros/MacroFieldProvider.h"

class TAdm;
struct PreviousQso;
class MainWindowHost;
struct MainWindowControls;

// The macro fields the main window answers: the entry panel, the station of
// the current log, the previous contact, the call-status cache and the
// stored weather text.
class EntryMacroFields : public MacroFieldProvider {
public:
    EntryMacroFields(TAdm& adm, MainWindowHost& host, MainWindowControls& controls)
        : adm_(adm), host_(host), controls_(controls) {}

    QString Text(MacroField field) const override;
    QTime LogTime() const override;
    int DxLocalHour() const override;
    bool ContestMode() const override { return false; }
    bool UseRst() const override { return false; }

private:
    // The newest previous contact of the entered call, null without one.
    const PreviousQso* PreviousContact() const;
    QString LastQso() const;
    QString CallStatusCaption() const;

    TAdm& adm_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
};
