/*
 * Runs the modem on its own thread and keeps the mirrored state on the owner's. Setters change
 * state_ and queue the same change to the worker, where it is applied to the ModemCore; nothing
 * waits for a result. The worker sends back batches of events with a snapshot, which Take copies
 * into state_ before emitting the signals. Serial PTT is keyed on the owner's thread as Ptt events
 * arrive. Only the destructor blocks on the worker.
 */
#include "digimode/MmvariModem.h"

#include "digimode/DigimodeLogging.h"
#include "digimode/sound/QtSoundPorts.h"
#include "platform/DataFolder.h"
#include "platform/ThreadEnd.h"
#include "station/lines/PttSettings.h"
#include "station/lines/SerialLineDriver.h"

#include <QMetaObject>

#include <cmath>

MmvariModem::MmvariModem(QObject* parent) : MmvariModem(QtSoundPorts::Factory(), parent) {}

MmvariModem::MmvariModem(SoundPortFactory factory, QObject* parent, SerialOpener opener)
    : MirroredEngine(parent), pending_(std::make_shared<std::atomic<int>>(0)), opener_(std::move(opener))
{
    // The other channels stay inactive until SetChannelActive; the first start carries this flag
    // over in Configuration().
    Channel(0).active = 1;
    thread_.setObjectName(QStringLiteral("modem"));
    // Batches are handed to this object's thread; the count of those not yet
    // taken bounds what the worker sends.
    auto deliver = [this](std::vector<ModemEvent> events, ModemSnapshot snapshot) {
        // With this as the context object, Qt runs the lambda on the owner's thread and drops it
        // if the object is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, events = std::move(events), snapshot = std::move(snapshot)] {
                // Counted down before Take, so the batch no longer counts as waiting while the
                // slots run.
                --*pending_;
                Take(events, snapshot);
            },
            Qt::QueuedConnection);
    };
    auto worker = std::make_unique<ModemWorker>(std::move(factory), deliver, pending_);
    // Moved before the thread starts, so that calls queued to the worker run there. Ownership then
    // passes from the unique_ptr to the thread's end.
    worker->moveToThread(&thread_);
    worker_ = worker.release();
    DeleteWhenThreadEnds(thread_, worker_);
    thread_.start();
}

MmvariModem::~MmvariModem()
{
    // Waits until the worker has stopped, after the changes queued earlier. Destroying the modem
    // from the worker's own thread would therefore deadlock.
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->Stop(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    // A Ptt event still queued will not be taken any more, so lines left keyed are dropped here.
    KeyPort(false);
}

MmvariModem::SerialOpener MmvariModem::DeviceOpener()
{
    return [](const QString& device, QString* error) -> std::unique_ptr<SerialLines> {
        return SerialLineDriver::Open(device, error);
    };
}

// Changes run on the worker's thread in the order they were posted, after the caller has returned.
// A change must therefore own copies of what it uses and must not touch state_.
void MmvariModem::Post(std::function<void(ModemCore&)> change)
{
    QMetaObject::invokeMethod(worker_, [w = worker_, change = std::move(change)] { w->Change(change); },
                              Qt::QueuedConnection);
}

std::function<void(ModemCore&)> MmvariModem::Configuration() const
{
    // Copies the whole state now; a put made later reaches the core by its own Post, queued behind
    // the start that uses this copy.
    return [s = state_](ModemCore& core) {
        for (int ch = 0; ch < kChannels; ++ch) {
            const ChannelState& c = s.channels[size_t(ch)];
            core.SetMode(ch, c.mode);
            core.SetSpeed(ch, c.speed);
            core.SetCarrier(ch, c.carrier);
            core.SetActive(ch, c.active == 1);
            core.SetAfc(ch, c.afc == 1);
        }
        core.SetAfcWidth(s.afcWidth);
        core.SetAfcLevel(s.afcLevel);
        core.SetNet(s.net);
        core.SetFullDuplex(s.loopExternal);
        core.SetTxCarrier(s.txCarrier);
        core.SetTxOffset(s.txOffset);
        core.SetCwSpeed(s.cwSpeed);
        core.SetBpf(s.bpf);
        core.SetAtc(s.atcOn);
        core.SetNotches(s.notches);
    };
}

// The snapshot is stored before any signal goes out, so a slot that asks for the spectrum or
// samples gets those of this batch. Likewise an event that changes a mirrored value does so before
// its signal.
void MmvariModem::Take(const std::vector<ModemEvent>& events, const ModemSnapshot& snapshot)
{
    state_.spectrum = snapshot.spectrum;
    state_.spectrumBinHz = snapshot.spectrumBinHz;
    state_.wave = snapshot.wave;
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel(ch).sn = snapshot.sn[size_t(ch)];
        Channel(ch).halfWidth = snapshot.halfWidth[size_t(ch)];
    }
    using T = ModemEvent::Type;
    for (const ModemEvent& e : events) {
        switch (e.type) {
        case T::RxChar:
            emit OnRxChar(e.channel, e.text, e.value);
            break;
        case T::RxCarrier:
            Channel(e.channel).carrier = e.value;
            Channel(e.channel).center = e.value;
            emit OnRxCarrier(e.channel, e.value);
            break;
        case T::Mode:
            // SetChannelMode does not touch the mirror, so the mode the getter answers changes
            // here; the speed works the same way.
            Channel(e.channel).mode = e.text;
            emit OnMode(e.channel, e.value, e.text);
            break;
        case T::Speed:
            Channel(e.channel).speed = e.number;
            emit OnSpeed(e.channel, e.number);
            break;
        case T::Net:
            emit OnNET(e.value);
            break;
        case T::DrawFFT:
            emit OnDrawFFT(e.value);
            // Both pictures are announced by one event; the samples were stored at the top of
            // Take.
            emit OnDrawWave(int(state_.wave.size()));
            break;
        case T::GetTxChar:
            emit OnGetTxChar(0);
            break;
        case T::TxState:
            // Any state but receiving counts as transmitting: 2, waiting to return to receive,
            // still leaves bTX true. Reaching 0 also fulfils a pending request to receive.
            state_.tx = e.value != 0;
            if (e.value == 0)
                state_.reqRx = false;
            emit OnTxState(e.value);
            break;
        case T::TxCarrier:
            state_.txCarrier = e.value;
            emit OnTxCarrier(e.value);
            break;
        case T::Ptt:
            // The lines are switched before the signal, so listeners hear of it afterwards.
            KeyPort(e.value == 1);
            emit OnPTT(e.value);
            break;
        case T::Timing:
            state_.atc = e.value;
            emit OnTiming(e.channel, e.value, 0);
            break;
        case T::PlayBack:
            emit OnPlayBack(e.value);
            break;
        case T::Error:
            emit OnError(e.text);
            break;
        case T::SoundInput:
            emit OnSoundInput(e.value);
            break;
        }
    }
}

// Opens the port at key-down and closes it at key-up, so it is held only while transmitting.
// Switching off with no port open does nothing. A port name put while keyed counts from the next
// key-down, since the open port is kept.
void MmvariModem::KeyPort(bool on)
{
    if (on && !pttPort_) {
        PttSettings settings;
        settings.Port = state_.pttPort;
        const QString device = settings.SerialDevice();
        // No serial device belongs to this port name, so there are no lines to switch.
        if (device.isEmpty())
            return;
        QString error;
        // After a failure pttPort_ stays null, and the next key-down tries again.
        pttPort_ = opener_ ? opener_(device, &error) : nullptr;
        if (!pttPort_) {
            qCWarning(lcDigimode) << "PTT port" << device << "could not be opened:" << error;
            emit OnError(QStringLiteral("PTT port %1: %2").arg(device, error));
            return;
        }
    }
    if (!pttPort_)
        return;
    // A line rises only if its flag is set: with pttLines {1, 0, 0}, RTS goes up and DTR down. At
    // key-up both are lowered before the port is closed.
    pttPort_->SetLine(SerialLines::Rts, on && state_.pttLines[0] != 0);
    pttPort_->SetLine(SerialLines::Dtr, on && state_.pttLines[1] != 0);
    if (!on)
        pttPort_.reset();
}

void MmvariModem::SetwTxCarrier(int hz)
{
    state_.txCarrier = hz;
    Post([hz](ModemCore& core) { core.SetTxCarrier(hz); });
}

void MmvariModem::SetbActive(bool on)
{
    // Putting the same value again neither restarts the sound nor stops it twice.
    if (on == state_.active)
        return;
    state_.active = on;
    if (!on) {
        state_.tx = false;
        QMetaObject::invokeMethod(worker_, [w = worker_] { w->Stop(); }, Qt::QueuedConnection);
        return;
    }
    // Sound device, rate, channel and configuration are copied here, on the owner's thread,
    // because the worker must not read state_.
    QMetaObject::invokeMethod(
        worker_,
        [w = worker_, id = state_.soundId, rate = state_.sampleFreq, ch = state_.soundCh, config = Configuration()] {
            w->Start(id, rate, ch, config);
        },
        Qt::QueuedConnection);
}

void MmvariModem::SetbATC(bool on)
{
    state_.atcOn = on;
    Post([on](ModemCore& core) { core.SetAtc(on); });
}

void MmvariModem::SetbNET(bool on)
{
    state_.net = on;
    Post([on](ModemCore& core) { core.SetNet(on); });
    // Queued so that OnNET arrives after this call has returned, as the engine promises for its
    // events.
    QMetaObject::invokeMethod(this, [this, on] { emit OnNET(on ? 1 : 0); }, Qt::QueuedConnection);
}

void MmvariModem::SetbCOMFSK(bool on) { state_.comFsk = on; }

// bTX answers the new value at once; the TxState events that follow correct it to what the modem
// really does. A new transmission clears the mirrored request to receive.
void MmvariModem::SetbTX(bool on)
{
    state_.tx = on;
    if (on)
        state_.reqRx = false;
    Post([on](ModemCore& core) { core.SetTx(on); });
}

// Both limits are included: 48000 is taken, while 96000 leaves the former rate in place. SetNotch
// and SetCustomFilter check against half of this value.
void MmvariModem::SetdblSampleFreq(double hz)
{
    // Rates a sound card cannot sensibly give are refused; the rate applies at the next start.
    if (hz >= 6000 && hz <= 48000)
        state_.sampleFreq = hz;
}

void MmvariModem::SetdblTxOffset(double hz)
{
    // Mirror and core get the same clamped value: 1500 becomes 1000 in both.
    state_.txOffset = std::clamp(hz, -1000.0, 1000.0);
    Post([hz = state_.txOffset](ModemCore& core) { core.SetTxOffset(hz); });
}

void MmvariModem::SetbReqRX(bool on)
{
    state_.reqRx = on;
    Post([on](ModemCore& core) { core.SetReqRx(on); });
}

void MmvariModem::SetnBPF(int filter)
{
    state_.bpf = std::clamp(filter, 0, 3);
    Post([f = state_.bpf](ModemCore& core) { core.SetBpf(f); });
}

void MmvariModem::SetstrSoundID(const QString& id) { state_.soundId = id; }

void MmvariModem::SetwSoundCH(int channel)
{
    state_.soundCh = std::clamp(channel, 0, 2);
    // Goes to the worker itself, not through a ModemCore change, as the channel belongs to the
    // sound input.
    QMetaObject::invokeMethod(worker_, [w = worker_, c = state_.soundCh] { w->SetSoundChannel(c); },
                              Qt::QueuedConnection);
}

QString MmvariModem::strVersion() const { return QStringLiteral("Vornik modem 1.0"); }

void MmvariModem::SetwAFCWidth(int hz)
{
    state_.afcWidth = std::clamp(hz, 0, 1000);
    Post([w = state_.afcWidth](ModemCore& core) { core.SetAfcWidth(w); });
}

void MmvariModem::SetwAFCLevel(int db)
{
    state_.afcLevel = std::clamp(db, 0, 100);
    Post([l = state_.afcLevel](ModemCore& core) { core.SetAfcLevel(l); });
}

void MmvariModem::SetbLoopExternal(bool on)
{
    state_.loopExternal = on;
    Post([on](ModemCore& core) { core.SetFullDuplex(on); });
}

// The worker gets the port name and the keying library to use with it, while KeyPort reads the
// name from state_. Without a library set, the name is the data folder's path with Extfsk
// appended; no separator is put between them.
void MmvariModem::SetstrPTTPort(const QString& port)
{
    state_.pttPort = port;
    const QString library = fskLibrary_.isEmpty() ? DataFolder::Path() + QStringLiteral("Extfsk") : fskLibrary_;
    QMetaObject::invokeMethod(worker_, [w = worker_, port, library] { w->SetPttPort(port, library); },
                              Qt::QueuedConnection);
}

void MmvariModem::SetbPTTLock(bool on) { state_.pttLock = on; }

void MmvariModem::SetwFFTType(int type) { state_.fftType = type; }

void MmvariModem::SetwCWSpeed(int wpm)
{
    state_.cwSpeed = std::clamp(wpm, 5, 60);
    Post([w = state_.cwSpeed](ModemCore& core) { core.SetCwSpeed(w); });
}

void MmvariModem::SetbPlayBack(bool on) { state_.playBack = on; }

// The getter keeps answering the old mode until the modem's Mode event arrives.
void MmvariModem::SetChannelMode(int ch, const QString& mode)
{
    if (!ValidChannel(ch))
        return;
    Post([ch, mode](ModemCore& core) { core.SetMode(ch, mode); });
}

void MmvariModem::SetChannelSpeed(int ch, double baud)
{
    if (!ValidChannel(ch))
        return;
    Post([ch, baud](ModemCore& core) { core.SetSpeed(ch, baud); });
}

void MmvariModem::SetChannelRxCarrier(int ch, int hz)
{
    if (!ValidChannel(ch))
        return;
    // Mirrored at once, unlike mode and speed; a later RxCarrier event overwrites both values.
    Channel(ch).carrier = hz;
    Channel(ch).center = hz;
    Post([ch, hz](ModemCore& core) { core.SetCarrier(ch, hz); });
}

void MmvariModem::SetChannelActive(int ch, int on)
{
    if (!ValidChannel(ch))
        return;
    // Only 1 switches a channel on; 2 is stored as 0.
    Channel(ch).active = on == 1 ? 1 : 0;
    Post([ch, on](ModemCore& core) { core.SetActive(ch, on == 1); });
}

void MmvariModem::SetChannelAFC(int ch, int on)
{
    if (!ValidChannel(ch))
        return;
    // The mirror keeps the number as given, but the core has AFC on only for 1.
    Channel(ch).afc = on;
    Post([ch, on](ModemCore& core) { core.SetAfc(ch, on == 1); });
}

// Nothing is posted: KeyPort reads these flags on this thread the next time it switches the lines.
void MmvariModem::SetPTTLine(int i, int on)
{
    if (i >= 0 && i < 3)
        state_.pttLines[size_t(i)] = on;
}

bool MmvariModem::PlayBack(int seconds)
{
    if (seconds <= 0 || !state_.playBack)
        return false;
    Post([seconds](ModemCore& core) { core.PlayBack(std::min(seconds, ModemCore::kPlayBackSeconds)); });
    // Means the request was posted; OnPlayBack tells when playback starts and ends.
    return true;
}

void MmvariModem::SendTone(int)
{
    // A tone counts as transmitting at once, before the first TxState event.
    state_.tx = true;
    Post([](ModemCore& core) { core.SendTone(); });
}

int MmvariModem::QueueTxText(const QString& text)
{
    Post([text](ModemCore& core) { core.QueueText(text); });
    // Counts the whole text in UTF-16 units, as the core takes it only later; a "\b" counts as one
    // too.
    return int(text.size());
}

int MmvariModem::QueueCWText(const QString& text)
{
    Post([text](ModemCore& core) { core.QueueCw(text); });
    return int(text.size());
}

void MmvariModem::CustomFilterOff()
{
    Post([](ModemCore& core) { core.SetCustomFilter(std::nullopt); });
}

void MmvariModem::SetNotch(int hz)
{
    // A notch must lie between 0 and half the sample rate: at 11025 that is 5512.5, so 5512 is
    // taken and 5513 is not.
    if (hz <= 0 || hz >= state_.sampleFreq / 2)
        return;
    state_.notches.push_back(hz);
    // The core is sent the whole list each time, so its order stays that of Notches().
    Post([n = state_.notches](ModemCore& core) { core.SetNotches(n); });
}

// Later notches move down: deleting index 1 of {700, 1200, 1500} leaves 1500 at index 1. An index
// past the end changes nothing.
void MmvariModem::DeleteNotch(int index)
{
    if (index < 0)
        state_.notches.clear();
    else if (index < int(state_.notches.size()))
        state_.notches.erase(state_.notches.begin() + index);
    Post([n = state_.notches](ModemCore& core) { core.SetNotches(n); });
}

bool MmvariModem::SetCustomFilter(int kind, int taps, double lowHz, double highHz, int value)
{
    // The band must be non-empty and end no higher than half the sample rate; that edge itself is
    // allowed.
    if (kind < 0 || kind > 2 || taps < 8 || lowHz >= highHz || lowHz < 0 || highHz > state_.sampleFreq / 2)
        return false;
    // More than 512 taps are cut to 512, not refused, and the call still returns true.
    Post([f = CustomFilter{kind, std::min(taps, 512), lowHz, highHz, value}](ModemCore& core) {
        core.SetCustomFilter(f);
    });
    return true;
}
