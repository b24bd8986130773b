#include "station/rig/HamlibRig.h"

#include "station/rig/HamlibModeTable.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/RigLogging.h"

#include <hamlib/rig.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <type_traits>
#include <vector>

namespace {

using namespace OmniRigParam;

// Hamlib switches the process's LC_NUMERIC to "C" and back around the numbers
// it parses and prints, keeping the old name in between; two rigs doing that
// at once free each other's saved name. So every call into a rig, from any
// rig's thread, holds this one lock.
std::mutex& HamlibCallLock() {
    static std::mutex lock;
    return lock;
}

using HamlibCall = std::lock_guard<std::mutex>;

// Hamlib keeps the rig's VFO operations as a bit mask in an enum field whose
// combined values are no enumerator; read the bits as the integer they are.
setting_t VfoOps(const rig_caps& caps) {
    std::underlying_type_t<vfo_op_t> bits = 0;
    static_assert(sizeof bits == sizeof caps.vfo_ops);
    std::memcpy(&bits, &caps.vfo_ops, sizeof bits);
    return static_cast<setting_t>(bits);
}

void CleanupRig(s_rig* rig) {
    if (rig)
        rig_cleanup(rig);
}

// Frequencies beyond what the rig state holds count as unknown.
int ToHz(freq_t frequency) {
    if (!(frequency > 0) || frequency > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(std::nearbyint(frequency));
}

// Errors of the link itself; any other error only means the rig lacks the value.
bool IsLinkError(int result) {
    switch (-result) {
    case RIG_ETIMEOUT:
    case RIG_EIO:
    case RIG_EPROTO:
    case RIG_BUSERROR:
    case RIG_BUSBUSY:
    case RIG_EPOWER:
        return true;
    default:
        return false;
    }
}

bool SetConf(RIG* rig, const char* name, const QByteArray& value) {
    const token_t token = rig_token_lookup(rig, name);
    return token != RIG_CONF_END && rig_set_conf(rig, token, value.constData()) == RIG_OK;
}

bool IsVfoB(vfo_t vfo) {
    return vfo == RIG_VFO_B || vfo == RIG_VFO_SUB;
}

// The VFO state bit of the receiving VFO and, with split on, the transmitting one.
int VfoBit(vfo_t vfo, bool knownSplit, split_t split) {
    const bool b = IsVfoB(vfo);
    if (!knownSplit)
        return b ? VFOB : VFOA;
    if (split == RIG_SPLIT_ON)
        return b ? VFOBA : VFOAB;
    return b ? VFOBB : VFOAA;
}

// The CI-V address of a rig on the Icom bus as two hex digits; Ten-Tec's
// address 04 speaks another command set, so it does not count.
QString CivAddress(RIG* rig) {
    const token_t token = rig_token_lookup(rig, "civaddr");
    if (token == RIG_CONF_END)
        return {};
    char text[64] = {};
    if (rig_get_conf2(rig, token, text, sizeof text) != RIG_OK)
        return {};
    bool ok = false;
    const int address = QString::fromLatin1(text).trimmed().toInt(&ok, 0);
    if (!ok || address <= 0 || address > 0xFF || address == 0x04)
        return {};
    return QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

void PrepareHamlib() {
    static std::once_flag once;
    std::call_once(once, [] {
        rig_set_debug(RIG_DEBUG_NONE);
        rig_load_all_backends();
    });
}

HamlibRig::HamlibRig() : rig_(nullptr, CleanupRig) {}

HamlibRig::~HamlibRig() {
    Close();
}

bool HamlibRig::Check(int result, const char* what, QString& error) {
    linkLost_ = result != RIG_OK && IsLinkError(result);
    if (result == RIG_OK)
        return true;
    error = QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                         QString::fromLatin1(rigerror2(result)).trimmed());
    return false;
}

RigStatus HamlibRig::Open(const RigSettings& settings, QString& error) {
    const HamlibCall call(HamlibCallLock());
    CloseLocked();
    PrepareHamlib();
    if (settings.Model <= 0) {
        error = QStringLiteral("no rig model chosen");
        return RigStatus::NotConfigured;
    }
    rig_.reset(rig_init(settings.Model));
    if (!rig_) {
        error = QStringLiteral("Hamlib has no rig model %1").arg(settings.Model);
        return RigStatus::NotConfigured;
    }
    RIG* rig = rig_.get();
    if (!settings.Port.isEmpty())
        SetConf(rig, "rig_pathname", settings.Port.toLocal8Bit());
    if (settings.SerialSpeed > 0)
        SetConf(rig, "serial_speed", QByteArray::number(settings.SerialSpeed));
    if (!settings.PttType.isEmpty()) {
        SetConf(rig, "ptt_type", settings.PttType.toLatin1());
        if (!settings.Port.isEmpty())
            SetConf(rig, "ptt_pathname", settings.Port.toLocal8Bit());
    }
    // A rig that does not answer blocks the worker for about one poll, not many.
    SetConf(rig, "timeout", QByteArray::number(std::max(200, settings.PollIntervalMs)));
    SetConf(rig, "retry", "0");
    // Every poll reads the rig, not Hamlib's memory of it.
    rig_set_cache_timeout_ms(rig, HAMLIB_CACHE_ALL, 0);
    // Hamlib keeps the numeric locale's name while it switches to "C" and
    // back; that switch frees any name but "C" and leaves the kept one
    // dangling. Numbers here never depend on the locale, so it stays "C".
    std::setlocale(LC_NUMERIC, "C");
    const int result = rig_open(rig);
    if (result != RIG_OK) {
        Check(result, "open", error);
        rig_.reset();
        return -result == RIG_EIO ? RigStatus::PortBusy : RigStatus::NotResponding;
    }
    open_ = true;
    return RigStatus::Online;
}

void HamlibRig::Close() {
    const HamlibCall call(HamlibCallLock());
    CloseLocked();
}

void HamlibRig::CloseLocked() {
    linkLost_ = false;
    if (rig_ && open_)
        rig_close(rig_.get());
    open_ = false;
    rig_.reset();
}

RigSnapshot HamlibRig::Describe(int rigNumber) const {
    const HamlibCall call(HamlibCallLock());
    RigSnapshot s;
    s.Rig = rigNumber;
    if (!rig_)
        return s;
    RIG* rig = rig_.get();
    const rig_caps* caps = rig->caps;
    s.RigType = QString::fromLatin1(caps->model_name);
    const bool targetable = caps->targetable_vfo & RIG_TARGETABLE_FREQ;
    const rmode_t modes = rig->state.mode_list;
    if (caps->get_freq)
        s.ReadableParams |= FREQ | (targetable ? FREQA | FREQB : 0);
    if (caps->get_rit)
        s.ReadableParams |= RITOFFSET;
    if (caps->get_vfo)
        s.ReadableParams |= AllVfos;
    if (caps->get_split_vfo)
        s.ReadableParams |= SPLITON | SPLITOFF;
    if (caps->get_ptt)
        s.ReadableParams |= RX | TX;
    if (caps->get_mode)
        s.ReadableParams |= AllModes;
    if (caps->set_freq)
        s.WriteableParams |= FREQ | (targetable ? FREQA | FREQB : 0);
    if (caps->set_rit)
        s.WriteableParams |= RITOFFSET | RIT0;
    if (caps->set_vfo)
        s.WriteableParams |= VFOA | VFOB | (caps->set_split_vfo ? VFOAA | VFOAB | VFOBA | VFOBB : 0);
    const setting_t vfoOps = caps->vfo_op ? VfoOps(*caps) : 0;
    if (vfoOps & RIG_OP_CPY)
        s.WriteableParams |= VFOEQUAL;
    if (vfoOps & RIG_OP_XCHG)
        s.WriteableParams |= VFOSWAP;
    if (caps->set_split_vfo)
        s.WriteableParams |= SPLITON | SPLITOFF;
    if (caps->set_func && (rig->state.has_set_func & RIG_FUNC_RIT))
        s.WriteableParams |= RITON | RITOFF;
    if (caps->set_func && (rig->state.has_set_func & RIG_FUNC_XIT))
        s.WriteableParams |= XITON | XITOFF;
    if (caps->set_ptt && rig->state.pttport.type.ptt != RIG_PTT_NONE)
        s.WriteableParams |= RX | TX;
    if (caps->set_mode)
        s.WriteableParams |= HamlibModeTable::WriteableBits(modes);
    if (caps->set_level && (rig->state.has_set_level & RIG_LEVEL_CWPITCH))
        s.WriteableParams |= PITCH;
    s.CivAddress = CivAddress(rig);
    s.RawCommands = caps->port_type == RIG_PORT_SERIAL;
    return s;
}

bool HamlibRig::Read(RigSnapshot& reading, QString& error) {
    const HamlibCall call(HamlibCallLock());
    linkLost_ = false;
    if (!rig_ || !open_) {
        error = QStringLiteral("the rig is not open");
        return false;
    }
    RIG* rig = rig_.get();
    RigSnapshot next = reading;
    // A value the rig lacks drops out of the readable ones; a link error ends the reading.
    bool linkBroken = false;
    const auto read = [&](int readable, auto&& call) {
        if (!(next.ReadableParams & readable) || linkBroken)
            return false;
        const int result = call();
        if (result == RIG_OK)
            return true;
        if (IsLinkError(result)) {
            linkBroken = true;
            Check(result, "read", error);
        } else {
            next.ReadableParams &= ~readable;
        }
        return false;
    };
    freq_t frequency = 0;
    if (read(FREQ, [&] { return rig_get_freq(rig, RIG_VFO_CURR, &frequency); }))
        next.Freq = ToHz(frequency);
    if (read(FREQA, [&] { return rig_get_freq(rig, RIG_VFO_A, &frequency); }))
        next.FreqA = ToHz(frequency);
    if (read(FREQB, [&] { return rig_get_freq(rig, RIG_VFO_B, &frequency); }))
        next.FreqB = ToHz(frequency);
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    if (read(AllModes, [&] { return rig_get_mode(rig, RIG_VFO_CURR, &mode, &width); }))
        next.Mode = HamlibModeTable::BitOf(mode);
    split_t split = RIG_SPLIT_OFF;
    vfo_t txVfo = RIG_VFO_CURR;
    const bool knownSplit =
        read(SPLITON | SPLITOFF, [&] { return rig_get_split_vfo(rig, RIG_VFO_CURR, &split, &txVfo); });
    if (knownSplit)
        next.Split = split == RIG_SPLIT_ON ? SPLITON : SPLITOFF;
    vfo_t vfo = RIG_VFO_CURR;
    if (read(AllVfos, [&] { return rig_get_vfo(rig, &vfo); }))
        next.Vfo = VfoBit(vfo, knownSplit, split);
    ptt_t ptt = RIG_PTT_OFF;
    if (read(RX | TX, [&] { return rig_get_ptt(rig, RIG_VFO_CURR, &ptt); }))
        next.Tx = ptt == RIG_PTT_OFF ? RX : TX;
    shortfreq_t rit = 0;
    if (read(RITOFFSET, [&] { return rig_get_rit(rig, RIG_VFO_CURR, &rit); }))
        next.RitOffset = static_cast<int>(rit);
    if (linkBroken)
        return false;
    reading = next;
    return true;
}

bool HamlibRig::SetParam(int param, QString& error) {
    const HamlibCall call(HamlibCallLock());
    linkLost_ = false;
    if (!rig_ || !open_) {
        error = QStringLiteral("the rig is not open");
        return false;
    }
    RIG* rig = rig_.get();
    vfo_t current = RIG_VFO_A;
    if (rig->caps->get_vfo && rig_get_vfo(rig, &current) != RIG_OK)
        current = RIG_VFO_A;
    const vfo_t other = IsVfoB(current) ? RIG_VFO_A : RIG_VFO_B;
    const auto vfoAndSplit = [&](vfo_t rx, bool on) {
        return Check(rig_set_vfo(rig, rx), "set VFO", error) &&
               Check(rig_set_split_vfo(rig, RIG_VFO_CURR, on ? RIG_SPLIT_ON : RIG_SPLIT_OFF,
                                       on ? (rx == RIG_VFO_A ? RIG_VFO_B : RIG_VFO_A) : rx),
                     "set split", error);
    };
    switch (param) {
    case RIT0:
        return Check(rig_set_rit(rig, RIG_VFO_CURR, 0), "clear RIT", error);
    case VFOA:
        return Check(rig_set_vfo(rig, RIG_VFO_A), "set VFO", error);
    case VFOB:
        return Check(rig_set_vfo(rig, RIG_VFO_B), "set VFO", error);
    case VFOAA:
        return vfoAndSplit(RIG_VFO_A, false);
    case VFOAB:
        return vfoAndSplit(RIG_VFO_A, true);
    case VFOBA:
        return vfoAndSplit(RIG_VFO_B, true);
    case VFOBB:
        return vfoAndSplit(RIG_VFO_B, false);
    case VFOEQUAL:
        return Check(rig_vfo_op(rig, RIG_VFO_CURR, RIG_OP_CPY), "A=B", error);
    case VFOSWAP:
        return Check(rig_vfo_op(rig, RIG_VFO_CURR, RIG_OP_XCHG), "A<>B", error);
    case SPLITON:
        return Check(rig_set_split_vfo(rig, RIG_VFO_CURR, RIG_SPLIT_ON, other), "split on", error);
    case SPLITOFF:
        return Check(rig_set_split_vfo(rig, RIG_VFO_CURR, RIG_SPLIT_OFF, current), "split off", error);
    case RITON:
    case RITOFF:
        return Check(rig_set_func(rig, RIG_VFO_CURR, RIG_FUNC_RIT, param == RITON), "RIT", error);
    case XITON:
    case XITOFF:
        return Check(rig_set_func(rig, RIG_VFO_CURR, RIG_FUNC_XIT, param == XITON), "XIT", error);
    case RX:
    case TX:
        return Check(rig_set_ptt(rig, RIG_VFO_CURR, param == TX ? RIG_PTT_ON : RIG_PTT_OFF), "PTT", error);
    default:
        break;
    }
    const rmode_t mode = HamlibModeTable::ModeFor(param, rig->state.mode_list);
    if (mode == RIG_MODE_NONE)
        return true;
    return Check(rig_set_mode(rig, RIG_VFO_CURR, mode, RIG_PASSBAND_NOCHANGE), "set mode", error);
}

bool HamlibRig::SetFrequency(int param, int hz, QString& error) {
    const HamlibCall call(HamlibCallLock());
    linkLost_ = false;
    if (!rig_ || !open_) {
        error = QStringLiteral("the rig is not open");
        return false;
    }
    RIG* rig = rig_.get();
    switch (param) {
    case FREQ:
        return Check(rig_set_freq(rig, RIG_VFO_CURR, hz), "set frequency", error);
    case FREQA:
        return Check(rig_set_freq(rig, RIG_VFO_A, hz), "set frequency of VFO A", error);
    case FREQB:
        return Check(rig_set_freq(rig, RIG_VFO_B, hz), "set frequency of VFO B", error);
    case RITOFFSET:
        return Check(rig_set_rit(rig, RIG_VFO_CURR, hz), "set RIT", error);
    case PITCH: {
        value_t value;
        value.i = hz;
        return Check(rig_set_level(rig, RIG_VFO_CURR, RIG_LEVEL_CWPITCH, value), "set pitch", error);
    }
    default:
        return true;
    }
}

bool HamlibRig::SendRaw(const QByteArray& command, int replyLength, const QByteArray& replyEnd,
                        QByteArray& reply, QString& error) {
    const HamlibCall call(HamlibCallLock());
    linkLost_ = false;
    reply.clear();
    if (!rig_ || !open_) {
        error = QStringLiteral("the rig is not open");
        return false;
    }
    if (rig_->caps->port_type != RIG_PORT_SERIAL) {
        error = QStringLiteral("custom commands are not supported by this rig model");
        return false;
    }
    // Room for the reply and the string end Hamlib adds.
    std::vector<unsigned char> buffer(static_cast<size_t>(std::max(replyLength, 0)) + 2, 0);
    unsigned char end = replyEnd.isEmpty() ? 0 : static_cast<unsigned char>(replyEnd.front());
    const int result =
        rig_send_raw(rig_.get(), reinterpret_cast<const unsigned char*>(command.constData()),
                     static_cast<int>(command.size()), replyLength > 0 ? buffer.data() : nullptr,
                     replyLength > 0 ? replyLength : 0, replyEnd.isEmpty() ? nullptr : &end);
    if (result < 0)
        return Check(result, "custom command", error);
    const int got = std::min(result, replyLength);
    reply = QByteArray(reinterpret_cast<const char*>(buffer.data()), std::max(got, 0));
    return true;
}
