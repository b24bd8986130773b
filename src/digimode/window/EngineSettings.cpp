#include "digimode/window/EngineSettings.h"

#include "data/settings/TIni.h"
#include "digimode/MmvariEngine.h"
#include "digimode/ViewPicture.h"
#include "station/lines/PttSettings.h"
#include "widgets/FormStorage.h"

#include <cmath>

const QString EngineSettings::Section = QStringLiteral("MMvari1");
const QString EngineSettings::MainWindow = QStringLiteral("TfmEditNewQso");
const QString EngineSettings::IniSection = QStringLiteral("fmMMvari");

namespace {

// The colours of the palette the settings file keeps.
constexpr int kStoredColours[] = {1, 6, 7, 8, 9, 10, 11};

} // namespace

QString EngineSettings::EnginePttPort(const QString& storedPort) {
    if (storedPort == QLatin1String("Omni-rig Rig1") || storedPort == QLatin1String("Omni-rig Rig2") ||
        storedPort.contains(QLatin1String("LPT")))
        return QStringLiteral("NONE");
    return storedPort;
}

QString EngineSettings::StartPttPort(const QString& storedPort, bool comfsk) {
    return comfsk ? QStringLiteral("EXTFSK") : EnginePttPort(storedPort);
}

QString EngineSettings::ReadText(const QString& name, const QString& defaultValue) const {
    return storage_.ReadValue(Section, name, defaultValue).toString();
}

int EngineSettings::ReadInt(const QString& name, int defaultValue) const {
    return storage_.ReadValue(Section, name, defaultValue).toInt();
}

bool EngineSettings::ReadBool(const QString& name, bool defaultValue) const {
    return storage_.ReadValue(Section, name, defaultValue).toBool();
}

int EngineSettings::CatCorrectionDigi() const {
    bool ok = false;
    const double value = ReadText(QStringLiteral("CatCorrectionDigi"), QStringLiteral("2125")).trimmed().toDouble(&ok);
    return ok ? static_cast<int>(std::nearbyint(value)) : 0;
}

QString EngineSettings::PttPort() const {
    return PttSettings::StoredPort(storage_);
}

QVariant EngineSettings::ReadMain(const QString& name, const QVariant& defaultValue) const {
    return storage_.ReadValue(MainWindow, name, defaultValue);
}

void EngineSettings::RestoreEngine(MmvariEngine& engine, ViewPicture& waterfall) const {
    engine.SetChannelRxCarrier(0, ReadInt(QStringLiteral("RxCarrier"), 1750));
    engine.SetwTxCarrier(ReadInt(QStringLiteral("TXCarrier"), 1750));
    engine.SetnBPF(ReadInt(QStringLiteral("MMVARInBPF"), 0));
    engine.SetChannelAFC(0, ReadInt(QStringLiteral("bAFC"), 1));
    engine.SetwSoundCH(ReadInt(QStringLiteral("Soundinputchannel"), 0));
    engine.SetstrSoundID(ReadMain(QStringLiteral("SoundDriver"), QStringLiteral("-1")).toString());
    engine.SetdblSampleFreq(storage_.ReadValue(Section, QStringLiteral("dblSampleFreq"), 11025.0).toDouble());
    engine.SetdblTxOffset(storage_.ReadValue(Section, QStringLiteral("dblTxOffset"), 0.0).toDouble());
    waterfall.wWaterNoiseH = ReadInt(QStringLiteral("MMVariWaterNoiseH"), 65);
    waterfall.wType = ReadInt(QStringLiteral("XMMVView0wType"), 1);
    engine.SetbCOMFSK(ReadBool(QStringLiteral("COMFSK"), false));
}

void EngineSettings::RestorePalette(WaterfallPalette& palette) const {
    for (int i = 0; i < 6; ++i)
        palette.WaterLevel[i] =
            ini_.ReadInteger(IniSection, QStringLiteral("SwWaterLevel%1").arg(i), palette.WaterLevel[i]);
    for (int i : kStoredColours)
        palette.WaterColor[i] =
            ini_.ReadInteger(IniSection, QStringLiteral("ColorWater%1").arg(i), palette.WaterColor[i]);
}

void EngineSettings::RestorePtt(MmvariEngine& engine) const {
    engine.SetstrPTTPort(
        StartPttPort(PttPort(), ReadBool(QStringLiteral("COMFSK"), false)));
    engine.SetPTTLine(0, ReadInt(QStringLiteral("MMVARIbPTTLinesRTS"), 1));
    engine.SetPTTLine(1, ReadInt(QStringLiteral("MMVARIbPTTLinesDTR"), 1));
    engine.SetPTTLine(2, ReadInt(QStringLiteral("MMVARIbPTTLinesTXD"), 0));
}

QString EngineSettings::StartMode() const {
    return ini_.ReadString(IniSection, QStringLiteral("StrMode0"), QStringLiteral("bpsk"));
}

QString EngineSettings::StartSpeed() const {
    return ini_.ReadString(IniSection, QStringLiteral("dblSpeed"), QStringLiteral("31"));
}

void EngineSettings::Save(const MmvariEngine& engine, const ViewPicture& waterfall,
                          const QString& rigModeText) const {
    storage_.SaveValue(Section, QStringLiteral("bNET"), engine.bNET());
    storage_.SaveValue(Section, QStringLiteral("bAFC"), engine.ChannelAFC(0));
    storage_.SaveValue(Section, QStringLiteral("dblSampleFreq"), engine.dblSampleFreq());
    storage_.SaveValue(Section, QStringLiteral("dblTxOffset"), engine.dblTxOffset());
    storage_.SaveValue(Section, QStringLiteral("MMVariWaterNoiseH"), waterfall.wWaterNoiseH);
    storage_.SaveValue(Section, QStringLiteral("RxCarrier"), engine.ChannelRxCarrier(0));
    storage_.SaveValue(Section, QStringLiteral("TXCarrier"), engine.wTxCarrier());
    storage_.SaveValue(Section, QStringLiteral("XMMVView0wType"), waterfall.wType);
    storage_.SaveValue(Section, QStringLiteral("COMFSK"), engine.bCOMFSK());

    for (int n = 0; n <= 8; ++n)
        ini_.WriteString(IniSection, QStringLiteral("StrMode%1").arg(n),
                         rigModeText == QLatin1String("CW") ? rigModeText : engine.ChannelMode(n));
    ini_.WriteString(IniSection, QStringLiteral("dblSpeed"), QString::number(engine.ChannelSpeed(0), 'g', 10));
    for (int i = 0; i < 6; ++i)
        ini_.WriteInteger(IniSection, QStringLiteral("SwWaterLevel%1").arg(i), waterfall.Palette.WaterLevel[i]);
    for (int i : kStoredColours)
        ini_.WriteInteger(IniSection, QStringLiteral("ColorWater%1").arg(i), waterfall.Palette.WaterColor[i]);

    storage_.SaveValue(Section, QStringLiteral("MMVARInBPF"), engine.nBPF());
    storage_.SaveValue(MainWindow, QStringLiteral("MMVARIstrPTTPort"), PttPort());
    storage_.SaveValue(MainWindow, QStringLiteral("bLoopExternal"), engine.bLoopExternal());
}
