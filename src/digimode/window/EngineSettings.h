#pragma once

#include <QString>
#include <QVariant>

class FormStorage;
class MmvariEngine;
class TIni;
class ViewPicture;
class WaterfallPalette;

// The digital-mode window's settings that live in the engine and the
// waterfall: read into them at start, written back from them at close. The
// registry section "MMvari1", the main window's key and the section
// "fmMMvari" of the main settings file hold them.
class EngineSettings {
public:
    static const QString Section;     // "MMvari1"
    static const QString MainWindow;  // the main window's key
    static const QString IniSection;  // "fmMMvari"

    EngineSettings(FormStorage& storage, TIni& mainIni) : storage_(storage), ini_(mainIni) {}

    // The port the engine keys: "NONE" for the rig's own PTT and the printer
    // ports, which the window keys itself.
    static QString EnginePttPort(const QString& storedPort);
    // With FSK keying by port the engine gets "EXTFSK" whatever is stored.
    static QString StartPttPort(const QString& storedPort, bool comfsk);

    // Carriers, filter, AFC, sound input, rates, waterfall noise and type, FSK.
    void RestoreEngine(MmvariEngine& engine, ViewPicture& waterfall) const;
    void RestorePalette(WaterfallPalette& palette) const;
    // The PTT port and the lines PTT switches on.
    void RestorePtt(MmvariEngine& engine) const;
    QString StartMode() const;
    QString StartSpeed() const;

    // The close: engine values, the nine channel modes ("CW" for all while the
    // rig is worked in CW), speed, palette and the copies in the main window's key.
    void Save(const MmvariEngine& engine, const ViewPicture& waterfall, const QString& rigModeText) const;

    QString ReadText(const QString& name, const QString& defaultValue) const;
    int ReadInt(const QString& name, int defaultValue) const;
    bool ReadBool(const QString& name, bool defaultValue) const;
    // "CatCorrectionDigi": the FSK tone offset text, in whole Hz (0 when unreadable).
    int CatCorrectionDigi() const;
    // "MMVARIstrPTTPort" as stored.
    QString PttPort() const;
    bool ComFsk() const { return ReadBool(QStringLiteral("COMFSK"), false); }
    QVariant ReadMain(const QString& name, const QVariant& defaultValue) const;

private:
    FormStorage& storage_;
    TIni& ini_;
};
