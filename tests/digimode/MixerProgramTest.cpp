/*
 * Checks which sound mixer program is chosen, without running one. MixerProgram is given two
 * functions, one that finds a program by name and one that starts it, and the tests replace both.
 * Start picks a program for the page and passes its path and arguments to the second function; it
 * returns false with an error text when nothing usable is installed or the start fails.
 */
#include "digimode/sound/MixerProgram.h"

#include <QSet>

#include <gtest/gtest.h>

// Which mixer opens on which page, by what is installed: PulseAudio's volume
// control first, the ALSA mixer only with a terminal to run in; never a shell.
TEST(MixerProgram, ChoosesByWhatIsInstalled) {
    struct Case {
        QStringList installed;
        MixerProgram::Page page;
        QString program; // empty: none
        QStringList arguments;
    };
    using Page = MixerProgram::Page;
    const Case cases[] = {
        {{"pavucontrol", "alsamixer", "x-terminal-emulator"}, Page::Playback, "/usr/bin/pavucontrol", {"--tab=3"}},
        {{"pavucontrol"}, Page::Recording, "/usr/bin/pavucontrol", {"--tab=4"}},
        {{"alsamixer", "x-terminal-emulator"},
         Page::Recording,
         "/usr/bin/x-terminal-emulator",
         {"-e", "/usr/bin/alsamixer", "--view=capture"}},
        {{"alsamixer", "x-terminal-emulator"},
         Page::Playback,
         "/usr/bin/x-terminal-emulator",
         {"-e", "/usr/bin/alsamixer", "--view=playback"}},
        {{"alsamixer"}, Page::Playback, {}, {}},
        {{}, Page::Recording, {}, {}},
    };
    for (const Case& c : cases) {
        const QSet<QString> installed(c.installed.begin(), c.installed.end());
        QStringList started;
        const MixerProgram mixer(
            [&installed](const QString& name) {
                // An empty string tells the chooser that the program is not installed.
                return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
            },
            [&started](const QString& program, const QStringList& arguments) {
                // Program and arguments go into one list, so a second start would lengthen it and
                // fail the comparison below.
                started << program << arguments;
                return true;
            });
        QString error;
        const bool ok = mixer.Start(c.page, &error);
        SCOPED_TRACE(c.installed.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(ok, !c.program.isEmpty());
        EXPECT_EQ(mixer.Installed(), !c.program.isEmpty());
        if (c.program.isEmpty()) {
            EXPECT_TRUE(started.isEmpty());
            // The error names pavucontrol even when alsamixer is there but has no terminal to run
            // in.
            EXPECT_TRUE(error.contains(QLatin1String("pavucontrol"))) << error.toStdString();
        } else {
            EXPECT_EQ(started, QStringList{c.program} + c.arguments);
        }
    }
}

// A program that is there but fails to start is told, not taken as started.
TEST(MixerProgram, AFailedStartIsReported) {
    // Every name is found here, so pavucontrol is chosen first, and its path appears in the error
    // once the start returns false.
    const MixerProgram mixer([](const QString& name) { return QStringLiteral("/usr/bin/") + name; },
                             [](const QString&, const QStringList&) { return false; });
    QString error;
    EXPECT_FALSE(mixer.Start(MixerProgram::Page::Playback, &error));
    EXPECT_EQ(error, QStringLiteral("The sound mixer program /usr/bin/pavucontrol could not be started."));
}
