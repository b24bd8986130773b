/*
 * Reads and sets line levels through ALSA's simple mixer, keeping one open mixer and two lists of
 * its volume elements, one for playback and one for recording. Open fills the lists and moves the
 * master control to the front; every later call finds its element through Impl::At, so before a
 * successful Open the readers return nothing and the setters false. Volume and Level both convert
 * the raw Reading that Read delivers. The element pointers belong to the open mixer and are
 * dropped together with it. ALSA's own messages are diverted to the debug log before the first
 * call into the library.
 */
#include "digimode/sound/AlsaMixer.h"

#include "digimode/DigimodeLogging.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// ALSA tells of every missing card and absent sound server on standard error;
// a computer without either is normal for a logbook, so those lines go to the log.
void LogAlsaMessage(const char* file, int line, const char* function, int, const char* format, ...)
{
    // A longer message is cut to fit: vsnprintf never writes beyond the buffer and always ends the
    // text.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    qCDebug(lcDigimode).nospace().noquote()
        << "ALSA " << file << ":" << line << " (" << function << ") " << QString::fromLocal8Bit(text).trimmed();
}

// ALSA's messages go to the debug log from the program's first call into ALSA on.
void RouteAlsaMessages()
{
    // The function-local static installs the handler once, on the first call, however often
    // ControlFor and Open come through here. Q_UNUSED only quiets the warning about a variable
    // nobody reads.
    static const bool routed = snd_lib_error_set_handler(&LogAlsaMessage) == 0;
    Q_UNUSED(routed);
}

// One mixer control with its name. The pointer is borrowed from the mixer and dies with it; the
// name is a copy.
struct Element {
    snd_mixer_elem_t* elem;
    QString name;
};

} // namespace

struct AlsaMixer::Impl {
    snd_mixer_t* mixer = nullptr;
    std::vector<Element> playback;
    std::vector<Element> recording;

    ~Impl() { Close(); }
    // Puts the object back into its unopened state, and may be called when nothing is open. The
    // lists must go together with the mixer, because closing it frees the elements they point to.
    void Close()
    {
        if (mixer)
            snd_mixer_close(mixer);
        mixer = nullptr;
        playback.clear();
        recording.clear();
    }
    // Every destination other than 0 counts as recording.
    const std::vector<Element>& Of(int destination) const { return destination == 0 ? playback : recording; }
    // The destination's master first, then its lines.
    snd_mixer_elem_t* At(int destination, int connection) const
    {
        const std::vector<Element>& list = Of(destination);
        // Connection -1 becomes index 0, the master, and connection 0 becomes index 1. Anything
        // below -1 wraps to a huge unsigned number, so the single size test below turns away both
        // ends of the range and gives null.
        const size_t index = size_t(connection + 1);
        return index < list.size() ? list[index].elem : nullptr;
    }
};

AlsaMixer::AlsaMixer() : impl_(std::make_unique<Impl>()) {}
// Defaulted here and not in the header, since the unique_ptr can only delete Impl where the type
// is complete.
AlsaMixer::~AlsaMixer() = default;

QString AlsaMixer::ControlFor(const QString& deviceDescription)
{
    RouteAlsaMessages();
    int card = -1;
    // Starting from -1, snd_card_next steps to the first card and then onwards, and sets the
    // number back to -1 after the last one, which ends the loop. The first card whose name fits
    // wins.
    while (snd_card_next(&card) == 0 && card >= 0) {
        char* name = nullptr;
        if (snd_card_get_name(card, &name) == 0 && name) {
            const QString cardName = QString::fromLocal8Bit(name);
            // ALSA allocates the name with malloc and leaves it to the caller, so it is copied
            // first and then freed. An empty name is passed over below, because every description
            // contains the empty string.
            free(name);
            if (!cardName.isEmpty() && deviceDescription.contains(cardName, Qt::CaseInsensitive))
                return QStringLiteral("hw:%1").arg(card);
        }
    }
    return QStringLiteral("default");
}

bool AlsaMixer::Open(const QString& device)
{
    RouteAlsaMessages();
    // The former mixer is closed first, so when opening the new one fails the object is left
    // closed and not on the old device.
    impl_->Close();
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return false;
    const QByteArray name = device.toLocal8Bit();
    // The order is fixed: attach the device, register the simple element class, then load the
    // elements. Until all three succeed the handle is local and has to be closed here; afterwards
    // Impl owns it.
    if (snd_mixer_attach(mixer, name.constData()) < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
        snd_mixer_load(mixer) < 0) {
        qCInfo(lcDigimode) << "No ALSA mixer at" << device;
        snd_mixer_close(mixer);
        return false;
    }
    impl_->mixer = mixer;
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e; e = snd_mixer_elem_next(e)) {
        if (!snd_mixer_selem_is_active(e))
            continue;
        const QString elemName = QString::fromLocal8Bit(snd_mixer_selem_get_name(e));
        // The two tests are independent: an element with both a playback and a capture volume
        // appears in both lists.
        if (snd_mixer_selem_has_playback_volume(e))
            impl_->playback.push_back({e, elemName});
        if (snd_mixer_selem_has_capture_volume(e))
            impl_->recording.push_back({e, elemName});
    }
    // The master control leads its list.
    auto lead = [](std::vector<Element>& list, const QString& master) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == master) {
                // Rotating keeps the other lines in the card's order: PCM, Line, Master becomes
                // Master, PCM, Line, where swapping would have turned the lines around. Without a
                // control of that name the list stays as it is and its first element serves as
                // connection -1.
                std::rotate(list.begin(), list.begin() + long(i), list.begin() + long(i) + 1);
                return;
            }
    };
    lead(impl_->playback, QStringLiteral("Master"));
    lead(impl_->recording, QStringLiteral("Capture"));
    return true;
}

bool AlsaMixer::IsOpen() const { return impl_->mixer != nullptr; }

QString AlsaMixer::DestinationName(int destination) const
{
    const std::vector<Element>& list = impl_->Of(destination);
    return list.empty() ? QString() : list.front().name;
}

QStringList AlsaMixer::LineNames(int destination) const
{
    QStringList names;
    const std::vector<Element>& list = impl_->Of(destination);
    // Starts behind the master, so that the position of a name in the result is the connection
    // number the other methods take.
    for (size_t i = 1; i < list.size(); ++i)
        names << list[i].name;
    return names;
}

std::optional<AlsaMixer::Reading> AlsaMixer::Read(int destination, int connection, Side side) const
{
    snd_mixer_elem_t* e = impl_->At(destination, connection);
    if (!e)
        return std::nullopt;
    // The simple mixer answers from values it has cached. Handling the pending events first brings
    // in changes made by other programs. The mixer is open here, as At finds elements only while
    // it is.
    snd_mixer_handle_events(impl_->mixer);
    long low = 0, high = 0, value = 0;
    const bool playback = destination == 0;
    // An empty range is refused along with a failed call, which keeps the span above 0 for the
    // divisions in Volume and Level.
    if ((playback ? snd_mixer_selem_get_playback_volume_range(e, &low, &high)
                  : snd_mixer_selem_get_capture_volume_range(e, &low, &high)) < 0 ||
        high <= low)
        return std::nullopt;
    // A mono control has just the one channel, so its right side is answered with the left one.
    const bool mono = playback ? snd_mixer_selem_is_playback_mono(e) : snd_mixer_selem_is_capture_mono(e);
    const snd_mixer_selem_channel_id_t channel =
        side == Right && !mono ? SND_MIXER_SCHN_FRONT_RIGHT : SND_MIXER_SCHN_FRONT_LEFT;
    if ((playback ? snd_mixer_selem_get_playback_volume(e, channel, &value)
                  : snd_mixer_selem_get_capture_volume(e, channel, &value)) < 0)
        return std::nullopt;
    // Counting from the bottom makes ranges that start elsewhere than 0 comparable: with a range
    // of -10 to 30, a value of 20 gives 30 of a span of 40.
    return Reading{value - low, high - low};
}

std::optional<int> AlsaMixer::Volume(int destination, int connection, Side side) const
{
    const std::optional<Reading> reading = Read(destination, connection, side);
    if (!reading)
        return std::nullopt;
    // Multiplies before dividing, as the integer quotient alone would be 0 almost everywhere. With
    // a span of 64, a value of 32 gives 32 * 65535 / 64 = 32767, the fraction being cut off.
    return int(reading->value * 65535 / reading->span);
}

std::optional<double> AlsaMixer::Level(int destination, int connection, Side side) const
{
    const std::optional<Reading> reading = Read(destination, connection, side);
    if (!reading)
        return std::nullopt;
    return double(reading->value) / double(reading->span);
}

bool AlsaMixer::SetVolume(int destination, int connection, int left, int right, bool mute)
{
    snd_mixer_elem_t* e = impl_->At(destination, connection);
    if (!e)
        return false;
    const bool playback = destination == 0;
    long low = 0, high = 0;
    if ((playback ? snd_mixer_selem_get_playback_volume_range(e, &low, &high)
                  : snd_mixer_selem_get_capture_volume_range(e, &low, &high)) < 0)
        return false;
    // Maps 0..65535 onto the card's range, with input outside it clamped. For a range of 0 to 87,
    // 65535 gives 87 and 32768 gives 43. An empty range is harmless here, since nothing is divided
    // by it.
    auto scale = [&](int v) { return low + long(std::clamp(v, 0, 65535)) * (high - low) / 65535; };
    const long l = scale(left);
    const long r = scale(right < 0 ? left : right);
    bool ok;
    // The left channel is always written; the right one only on a stereo control, where both
    // writes must succeed.
    if (playback)
        ok = snd_mixer_selem_set_playback_volume(e, SND_MIXER_SCHN_FRONT_LEFT, l) >= 0 &&
             (snd_mixer_selem_is_playback_mono(e) ||
              snd_mixer_selem_set_playback_volume(e, SND_MIXER_SCHN_FRONT_RIGHT, r) >= 0);
    else
        ok = snd_mixer_selem_set_capture_volume(e, SND_MIXER_SCHN_FRONT_LEFT, l) >= 0 &&
             (snd_mixer_selem_is_capture_mono(e) ||
              snd_mixer_selem_set_capture_volume(e, SND_MIXER_SCHN_FRONT_RIGHT, r) >= 0);
    // The switch is set after the volume, so a line being unmuted already has its new level.
    SetLineOn(destination, connection, !mute);
    return ok;
}

bool AlsaMixer::SetLineOn(int destination, int connection, bool on)
{
    snd_mixer_elem_t* e = impl_->At(destination, connection);
    if (!e)
        return false;
    // A line without a switch cannot be turned off and counts as done, whichever state was asked
    // for.
    if (destination == 0)
        return !snd_mixer_selem_has_playback_switch(e) || snd_mixer_selem_set_playback_switch_all(e, on ? 1 : 0) >= 0;
    return !snd_mixer_selem_has_capture_switch(e) || snd_mixer_selem_set_capture_switch_all(e, on ? 1 : 0) >= 0;
}
