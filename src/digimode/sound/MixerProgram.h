#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The desktop's sound mixer, opened on its playback or recording page for the
// levels this program does not set itself. PulseAudio's volume control is
// taken where installed, else the ALSA mixer in the desktop's terminal; each
// is started directly, never through a shell.
class MixerProgram {
public:
    enum class Page { Playback, Recording };

    struct Command {
        QString Program;
        QStringList Arguments;
    };

    // Answers the full path of an installed program, empty when missing.
    using Finder = std::function<QString(const QString& program)>;
    using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;

    explicit MixerProgram(Finder find = DefaultFinder(), Starter start = DefaultStarter());

    // What would run for that page; none when no mixer is installed.
    std::optional<Command> CommandFor(Page page) const;
    bool Installed() const { return CommandFor(Page::Playback).has_value(); }
    // Starts it detached; false with *error when none is installed or it fails to start.
    bool Start(Page page, QString* error = nullptr) const;

    static Finder DefaultFinder();
    static Starter DefaultStarter();

private:
    Finder find_;
    Starter start_;
};
