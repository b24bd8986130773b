#include "digimode/transmit/PttHandler.h"
#include "digimode/transmit/TransmitStores.h"

#include "digimode/DigimodeLogging.h"
#include "digimode/MmvariEngine.h"
#include "station/lines/PttSettings.h"
#include "station/lines/PttSwitch.h"
#include "station/rig/OmniRigParams.h"
#include "widgets/FormStorage.h"

#include <exception>

namespace {

// Runs one step; an exception is logged and the next step still runs.
template <typename Step>
void Shielded(const char* what, Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        qCWarning(lcDigimode) << "PTT step failed:" << what << e.what();
    }
}

} // namespace

PttHandler::PttHandler(MmvariEngine& engine, FormStorage& storage, PttSwitch& lines)
    : engine_(engine), storage_(storage), lines_(lines) {}

void PttHandler::MMVARIPTT(int wTX) {
    const bool on = wTX == 1;
    Shielded("stamp", [&] { Stamp(on); });
    // The main window's PTT port is let go: the engine or the routing below keys now.
    Shielded("serial port", [&] { lines_.CloseSerial(); });
    if (!CatActive || !CatActive())
        return;
    Shielded("power", [&] {
        const int power = TransmitStores::RfPower(storage_, RigModeActive && RigModeActive());
        if (SetIcomPower)
            SetIcomPower(power);
    });
    Shielded("routing", [&] { Route(on); });
    Shielded("printer port", [&] { lines_.SetLptPtt(on); });
}

void PttHandler::Stamp(bool on) {
    if (!storage_.ReadValue(TransmitStores::Digital, QStringLiteral("SaveToRxLog"), false).toBool() || !AppendPendingRx)
        return;
    const QString stamp = NowUtc().toUTC().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    AppendPendingRx(on ? QStringLiteral("\r\n[TX %1]").arg(stamp) : QStringLiteral("\r\n[RX %1]\r\n").arg(stamp));
}

void PttHandler::Route(bool on) {
    PttSettings settings;
    settings.Port = PttSettings::StoredPort(storage_);
    if (settings.Port == QLatin1String("Omni-rig Rig1") || settings.Port == QLatin1String("Omni-rig Rig2")) {
        // Either name keys the rig the rig panel has chosen. Its CAT port's
        // RTS or DTR, where the rig keys that way, is the rig setup's PTT type.
        if (SetRigParam)
            SetRigParam(on ? OmniRigParam::TX : OmniRigParam::RX);
        return;
    }
    if (engine_.strPTTPort() == QLatin1String("EXTFSK") &&
        storage_.ReadValue(TransmitStores::Digital, QStringLiteral("UsePttPortInFsk"), false).toBool() &&
        storage_.ReadValue(TransmitStores::Digital, QStringLiteral("COMFSK"), false).toBool() && !settings.SerialDevice().isEmpty())
        lines_.SetPtt(on);
}
