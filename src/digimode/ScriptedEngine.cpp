/*
 * Setters write their call to Calls and mostly store the value in the inherited state_ at once,
 * while signals wait in the event loop. A caller therefore reads the new value back before any
 * signal about it arrives, and a test must let the event loop run to see the signals. Calls and
 * scripted events share one queue, so their signals come out in the order they were queued.
 */
#include "digimode/ScriptedEngine.h"

#include "digimode/ModeCatalog.h"

#include <QMetaObject>

#include <algorithm>

namespace {

// Switches are logged as digits, so SetbTX(true) is recorded as "SetbTX(1)".
QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

ScriptedEngine::ScriptedEngine(QObject* parent) : MirroredEngine(parent)
{
    // The first channel starts active without a recorded call, so Calls is still empty after
    // construction.
    Channel(0).active = 1;
}

void ScriptedEngine::Queue(std::function<void()> emitEvent)
{
    // The queued connection runs the function later in this object's thread, even when called from
    // that thread. Using this object as the context also drops functions still waiting when it is
    // destroyed, which keeps their captured this valid.
    QMetaObject::invokeMethod(this, std::move(emitEvent), Qt::QueuedConnection);
}

void ScriptedEngine::ScriptEvent(std::function<void()> emitEvent) { Queue(std::move(emitEvent)); }

void ScriptedEngine::ScriptRxText(int channel, const QString& text)
{
    // Queues one signal for each UTF-16 unit: "AB" gives codes 65 and 66, and a character outside
    // the basic plane arrives as two surrogate halves.
    for (const QChar c : text)
        Queue([this, channel, c] { emit OnRxChar(channel, QString(c), c.unicode()); });
}

void ScriptedEngine::ScriptRxCarrier(int channel, int hz)
{
    // The carrier is stored inside the queued function, so it changes together with the signal, as
    // if the engine had moved it. Until then the old value is read.
    Queue([this, channel, hz] {
        Channel(channel).carrier = hz;
        emit OnRxCarrier(channel, hz);
    });
}

void ScriptedEngine::ScriptSpectrum(const std::vector<float>& db)
{
    // The lambda holds its own copy of the line, so the caller's vector may be gone by the time it
    // runs. The spectrum is stored before the signal so that a slot can read it.
    Queue([this, db] {
        state_.spectrum = db;
        emit OnDrawFFT(int(db.size()));
    });
}

void ScriptedEngine::ScriptTxState(int state)
{
    Queue([this, state] { emit OnTxState(state); });
}

void ScriptedEngine::ScriptGetTxChar()
{
    Queue([this] { emit OnGetTxChar(0); });
}

void ScriptedEngine::SetwTxCarrier(int hz)
{
    Record(QStringLiteral("SetwTxCarrier(%1)").arg(hz));
    state_.txCarrier = hz;
    Queue([this, hz] { emit OnTxCarrier(hz); });
}

void ScriptedEngine::SetbActive(bool on)
{
    Record(QStringLiteral("SetbActive(%1)").arg(Flag(on)));
    state_.active = on;
}

void ScriptedEngine::SetbATC(bool on)
{
    Record(QStringLiteral("SetbATC(%1)").arg(Flag(on)));
    state_.atcOn = on;
}

void ScriptedEngine::SetbNET(bool on)
{
    Record(QStringLiteral("SetbNET(%1)").arg(Flag(on)));
    state_.net = on;
    Queue([this, on] { emit OnNET(on ? 1 : 0); });
}

void ScriptedEngine::SetbCOMFSK(bool on)
{
    Record(QStringLiteral("SetbCOMFSK(%1)").arg(Flag(on)));
    state_.comFsk = on;
}

void ScriptedEngine::SetbTX(bool on)
{
    Record(QStringLiteral("SetbTX(%1)").arg(Flag(on)));
    // Repeating the current state is recorded but sends no signals. A real change clears any
    // pending request to receive and reports PTT before the transmit state.
    if (on == state_.tx)
        return;
    state_.tx = on;
    state_.reqRx = false;
    Queue([this, on] {
        emit OnPTT(on ? 1 : 0);
        emit OnTxState(on ? 1 : 0);
    });
}

void ScriptedEngine::SetdblSampleFreq(double hz)
{
    Record(QStringLiteral("SetdblSampleFreq(%1)").arg(hz));
    state_.sampleFreq = hz;
}

void ScriptedEngine::SetdblTxOffset(double hz)
{
    Record(QStringLiteral("SetdblTxOffset(%1)").arg(hz));
    state_.txOffset = hz;
}

void ScriptedEngine::SetbReqRX(bool on)
{
    Record(QStringLiteral("SetbReqRX(%1)").arg(Flag(on)));
    state_.reqRx = on;
    // Only the request is noted and state 2 reported; state_.tx stays true until SetbTX(false) is
    // called. While not transmitting, the request is stored without a signal.
    if (on && state_.tx)
        Queue([this] { emit OnTxState(2); });
}

void ScriptedEngine::SetnBPF(int filter)
{
    Record(QStringLiteral("SetnBPF(%1)").arg(filter));
    state_.bpf = filter;
}

void ScriptedEngine::SetstrSoundID(const QString& id)
{
    Record(QStringLiteral("SetstrSoundID(%1)").arg(id));
    state_.soundId = id;
}

void ScriptedEngine::SetwSoundCH(int channel)
{
    Record(QStringLiteral("SetwSoundCH(%1)").arg(channel));
    state_.soundCh = channel;
}

void ScriptedEngine::SetwAFCWidth(int hz)
{
    Record(QStringLiteral("SetwAFCWidth(%1)").arg(hz));
    state_.afcWidth = hz;
}

void ScriptedEngine::SetwAFCLevel(int db)
{
    Record(QStringLiteral("SetwAFCLevel(%1)").arg(db));
    state_.afcLevel = db;
}

void ScriptedEngine::SetbLoopExternal(bool on)
{
    Record(QStringLiteral("SetbLoopExternal(%1)").arg(Flag(on)));
    state_.loopExternal = on;
}

void ScriptedEngine::SetstrPTTPort(const QString& port)
{
    Record(QStringLiteral("SetstrPTTPort(%1)").arg(port));
    state_.pttPort = port;
}

void ScriptedEngine::SetbPTTLock(bool on)
{
    Record(QStringLiteral("SetbPTTLock(%1)").arg(Flag(on)));
    state_.pttLock = on;
}

void ScriptedEngine::SetwFFTType(int type)
{
    Record(QStringLiteral("SetwFFTType(%1)").arg(type));
    state_.fftType = type;
}

void ScriptedEngine::SetwCWSpeed(int wpm)
{
    Record(QStringLiteral("SetwCWSpeed(%1)").arg(wpm));
    state_.cwSpeed = wpm;
}

void ScriptedEngine::SetbPlayBack(bool on)
{
    Record(QStringLiteral("SetbPlayBack(%1)").arg(Flag(on)));
    state_.playBack = on;
}

void ScriptedEngine::SetChannelMode(int ch, const QString& mode)
{
    Record(QStringLiteral("SetChannelMode(%1,%2)").arg(ch).arg(mode));
    Channel(ch).mode = mode;
    // The index is looked up during the call, and the signal carries it beside the mode text
    // exactly as given.
    const int index = ModeCatalog::IndexOf(mode);
    Queue([this, ch, index, mode] { emit OnMode(ch, index, mode); });
}

void ScriptedEngine::SetChannelSpeed(int ch, double baud)
{
    Record(QStringLiteral("SetChannelSpeed(%1,%2)").arg(ch).arg(baud));
    Channel(ch).speed = baud;
    Queue([this, ch, baud] { emit OnSpeed(ch, baud); });
}

void ScriptedEngine::SetChannelRxCarrier(int ch, int hz)
{
    Record(QStringLiteral("SetChannelRxCarrier(%1,%2)").arg(ch).arg(hz));
    // Stored at once and without a signal, unlike ScriptRxCarrier, which announces the carrier.
    Channel(ch).carrier = hz;
}

void ScriptedEngine::SetChannelActive(int ch, int on)
{
    Record(QStringLiteral("SetChannelActive(%1,%2)").arg(ch).arg(on));
    Channel(ch).active = on;
}

void ScriptedEngine::SetChannelAFC(int ch, int on)
{
    Record(QStringLiteral("SetChannelAFC(%1,%2)").arg(ch).arg(on));
    Channel(ch).afc = on;
}

void ScriptedEngine::SetPTTLine(int i, int on)
{
    Record(QStringLiteral("SetPTTLine(%1,%2)").arg(i).arg(on));
    if (i >= 0 && i < 3)
        state_.pttLines[size_t(i)] = on;
}

bool ScriptedEngine::PlayBack(int seconds)
{
    Record(QStringLiteral("PlayBack(%1)").arg(seconds));
    // A positive length reports 1, zero or less reports 0. The playBack property is left as it
    // was, since SetbPlayBack alone sets it here.
    Queue([this, seconds] { emit OnPlayBack(seconds > 0 ? 1 : 0); });
    return true;
}

void ScriptedEngine::SendTone(int kind)
{
    Record(QStringLiteral("SendTone(%1)").arg(kind));
    // Counts as transmitting from here on, so a following SetbTX(true) sends no signals, while
    // SetbTX(false) ends the tone with the usual ones.
    state_.tx = true;
    Queue([this] {
        emit OnPTT(1);
        emit OnTxState(4);
    });
}

int ScriptedEngine::QueueTxText(const QString& text)
{
    Record(QStringLiteral("QueueTxText(%1)").arg(text));
    // Text accumulates over calls, but the result counts only the UTF-16 units of this call.
    TxText += text;
    return int(text.size());
}

int ScriptedEngine::QueueCWText(const QString& text)
{
    Record(QStringLiteral("QueueCWText(%1)").arg(text));
    CwText += text;
    return int(text.size());
}

void ScriptedEngine::CopyWave(int* dest, const int* source, int count)
{
    Record(QStringLiteral("CopyWave(%1)").arg(count));
    // The log holds just the count; the copying itself is left to the base class.
    MirroredEngine::CopyWave(dest, source, count);
}

void ScriptedEngine::CustomFilterOff() { Record(QStringLiteral("CustomFilterOff")); }

void ScriptedEngine::SetNotch(int hz)
{
    Record(QStringLiteral("SetNotch(%1)").arg(hz));
    // Appended without a check for duplicates, so indexes follow the order of the calls.
    state_.notches.push_back(hz);
}

void ScriptedEngine::DeleteNotch(int index)
{
    Record(QStringLiteral("DeleteNotch(%1)").arg(index));
    // A negative index removes all notches and one past the end removes none. With 800 and 1200
    // stored, index 0 leaves 1200, which then becomes index 0.
    if (index < 0)
        state_.notches.clear();
    else if (index < int(state_.notches.size()))
        state_.notches.erase(state_.notches.begin() + index);
}

bool ScriptedEngine::SetCustomFilter(int kind, int taps, double lowHz, double highHz, int value)
{
    // The values survive only in the call text, and every request is reported as successful.
    Record(QStringLiteral("SetCustomFilter(%1,%2,%3,%4,%5)").arg(kind).arg(taps).arg(lowHz).arg(highHz).arg(value));
    return true;
}
