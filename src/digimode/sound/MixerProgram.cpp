/*
 * Chooses and starts a mixer program for the requested page. Start asks CommandFor, which looks
 * the programs up through the finder on every call, so one installed meanwhile is found; the
 * starter then runs the result. Both functions are handed to the constructor, so the choice can be
 * exercised without real programs.
 */
#include "digimode/sound/MixerProgram.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kVolumeControl = QStringLiteral("pavucontrol");
const QString kAlsaMixer = QStringLiteral("alsamixer");
// Debian's alternative for the desktop's terminal; it takes "-e program arguments".
const QString kTerminal = QStringLiteral("x-terminal-emulator");

} // namespace

MixerProgram::MixerProgram(Finder find, Starter start) : find_(std::move(find)), start_(std::move(start)) {}

MixerProgram::Finder MixerProgram::DefaultFinder() {
    return [](const QString& program) { return QStandardPaths::findExecutable(program); };
}

MixerProgram::Starter MixerProgram::DefaultStarter() {
    // Detached, the mixer keeps running after this program ends. The result tells only whether it
    // was launched, not how it fared later.
    return [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
}

std::optional<MixerProgram::Command> MixerProgram::CommandFor(Page page) const {
    const bool playback = page == Page::Playback;
    if (const QString control = find_(kVolumeControl); !control.isEmpty())
        // Its pages: 3 output devices, 4 input devices.
        return Command{control, {playback ? QStringLiteral("--tab=3") : QStringLiteral("--tab=4")}};
    // alsamixer draws its screen in a terminal, so both programs must be present. The terminal is
    // the program started, with the mixer's full path as an argument after -e.
    const QString alsa = find_(kAlsaMixer);
    const QString terminal = find_(kTerminal);
    if (!alsa.isEmpty() && !terminal.isEmpty())
        return Command{terminal,
                       {QStringLiteral("-e"), alsa,
                        playback ? QStringLiteral("--view=playback") : QStringLiteral("--view=capture")}};
    return std::nullopt;
}

bool MixerProgram::Start(Page page, QString* error) const {
    const std::optional<Command> command = CommandFor(page);
    if (!command) {
        if (error)
            *error = QStringLiteral("No sound mixer program is installed. Install pavucontrol, or alsa-utils "
                                    "for alsamixer.");
        return false;
    }
    // The errors differ on purpose: nothing installed is reported above, a failed launch below
    // with the path that was tried.
    if (start_(command->Program, command->Arguments))
        return true;
    if (error)
        *error = QStringLiteral("The sound mixer program %1 could not be started.").arg(command->Program);
    return false;
}
