#include "station/keyer/KeyerTiming.h"
#include "station/keyer/MorseTable.h"
#include "station/keyer/TCWtype.h"
#include "station/keyer/ToneSource.h"
#include "station/keyer/VoiceQueue.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

using namespace std::chrono_literals;

namespace {

constexpr int kKeyerWaitMs = 10000;

// Time that passes at once to every deadline; it can hold the keyer at a
// chosen moment until the keyer is stopped.
class FakeKeyerClock : public KeyerClock {
public:
    TimePoint Now() override { return now_; }
    bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, TimePoint deadline,
                   const std::function<bool()>& stop) override {
        if (stop())
            return false;
        if (holdAt_ && deadline >= *holdAt_) {
            holding_ = true;
            cv.wait(lock, stop);
            holding_ = false;
            holdAt_.reset();
            return false;
        }
        now_ = std::max(now_, deadline);
        return true;
    }
    // ms after the start of time.
    int Elapsed() const { return int(std::chrono::duration_cast<std::chrono::milliseconds>(now_ - TimePoint{}).count()); }
    void HoldAt(int ms) { holdAt_ = TimePoint{} + std::chrono::milliseconds(ms); }
    bool Holding() const { return holding_; }

private:
    TimePoint now_{};
    std::optional<TimePoint> holdAt_;
    std::atomic<bool> holding_ = false;
};

// The key line as the keying thread drives it: "down@ms" and "up@ms".
struct KeyRecord {
    std::mutex mutex;
    QStringList events;
    QStringList Take() {
        const std::lock_guard lock(mutex);
        return events;
    }
};

struct KeyerFixture {
    std::shared_ptr<FakeKeyerClock> clock = std::make_shared<FakeKeyerClock>();
    KeyRecord record;
    std::unique_ptr<TCWtype> keyer;

    KeyerFixture() {
        keyer = std::make_unique<TCWtype>(clock);
        keyer->KeyLine = [this](bool down) {
            const std::lock_guard lock(record.mutex);
            record.events << QStringLiteral("%1@%2").arg(down ? "down" : "up").arg(clock->Elapsed());
        };
    }
    bool WaitIdle() {
        return QTest::qWaitFor([&] { return !keyer->IsSending() && !keyer->IsAnnouncing() && !keyer->IsKeying(); }, kKeyerWaitMs);
    }
};

// Key-down lengths of a text's plan, as dots and dashes again.
QString Elements(const QString& text, const KeyerTiming& timing) {
    QString out;
    for (QChar c : text)
        for (const KeyStep& step : KeyingPlan::Character(c, timing))
            if (step.Down)
                out += step.Ms == timing.Ms(timing.DotUnits) ? u'.' : u'-';
    return out;
}

} // namespace

// The code table: Latin folded to capitals, Cyrillic by its letters, and
// characters without a pattern.
TEST(Keyer, MorseTable) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"A", ".-"},     {"q", "--.-"},   {"0", "-----"},  {"?", "..--.."}, {"/", "-..-."},
        {"=", "-...-"},  {"@", ".-.-"},   {"$", "...-.-"}, {"!", ".-..."},  {u"а"_qs, ".-"},
        {u"Я"_qs, ".-.-."}, {u"ж"_qs, "...-"}, {u"Ь"_qs, "-..-"}, {":", ""}, {" ", ""}, {"{", ""},
    };
    for (const auto& [character, pattern] : cases)
        EXPECT_EQ(MorseTable::Pattern(character.front()), pattern) << character.toStdString();
}

// Element lengths in ms: dots, dashes and gaps at 60 and 249 characters a
// minute, halves rounded to even.
TEST(Keyer, ElementPlan) {
    KeyerTiming timing;
    EXPECT_EQ(KeyingPlan::Character('E', timing), (std::vector<KeyStep>{{true, 100}, {false, 100}, {false, 200}}));
    EXPECT_EQ(KeyingPlan::Character(':', timing), (std::vector<KeyStep>{{false, 200}}));
    EXPECT_EQ(KeyingPlan::Character(' ', timing), (std::vector<KeyStep>{{false, 400}}));
    timing.Speed = 240;
    EXPECT_EQ(KeyingPlan::Character('T', timing), (std::vector<KeyStep>{{true, 75}, {false, 25}, {false, 50}}));
    timing.Speed = 80; // 75 ms a unit; a dash of 2.5 units is 187.5 ms, rounded to 188
    timing.DashLength = 2.5;
    EXPECT_EQ(KeyingPlan::Character('T', timing).front(), (KeyStep{true, 188}));
    timing.Speed = 96; // 62.5 ms a unit, rounded to the even 62
    EXPECT_EQ(timing.Ms(1), 62);
    EXPECT_EQ(Elements(u"cq ЖЫ"_qs, KeyerTiming{}), QString("-.-.--.-...--.--"));
}

// "E" at 60 characters a minute: 50 ms for the transmitter, then key down
// 100 ms and the letter space of 300 ms; events in order.
TEST(Keyer, SendsOnTheScheduleOfTheClock) {
    KeyerFixture f;
    QSignalSpy tx(f.keyer.get(), &TCWtype::OnTX);
    QSignalSpy sent(f.keyer.get(), &TCWtype::OnSentChar);
    f.keyer->SendText("e");
    ASSERT_TRUE(f.WaitIdle());
    EXPECT_EQ(f.record.Take(), (QStringList{"down@50", "up@150"}));
    EXPECT_EQ(f.clock->Elapsed(), 450);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent.count() == 1; }, kKeyerWaitMs));
    EXPECT_EQ(tx.count(), 1);
    EXPECT_EQ(tx.at(0).at(0).toBool(), true);
    EXPECT_EQ(f.keyer->GetSentText(), QString(" E"));
}

// Text handed on one character at a time, as the windows key a TX text:
// the transmitter's 50 ms come once, after a stop again.
TEST(Keyer, CharacterAtATimeKeepsTheLetterSpacing) {
    KeyerFixture f;
    f.keyer->SendText("e");
    ASSERT_TRUE(f.WaitIdle());
    f.keyer->SendText("t");
    ASSERT_TRUE(f.WaitIdle());
    EXPECT_EQ(f.record.Take(), (QStringList{"down@50", "up@150", "down@450", "up@750"}));
    f.keyer->StopSending();
    f.keyer->SendText("e");
    ASSERT_TRUE(f.WaitIdle());
    EXPECT_EQ(f.record.Take().mid(4), (QStringList{"down@1100", "up@1200"}));
}

// Lower case is sent as capitals and Cyrillic as its own letters, all on one
// schedule of absolute times.
TEST(Keyer, CqAndCyrillicOnOneSchedule) {
    KeyerFixture g;
    g.keyer->SendText(u"cq а"_qs);
    ASSERT_TRUE(g.WaitIdle());
    const QStringList events = g.record.Take();
    // C -.-. Q --.- then a blank and А .-: 4 + 4 + 2 elements.
    ASSERT_EQ(events.size(), 20);
    EXPECT_EQ(events.mid(0, 4), (QStringList{"down@50", "up@350", "down@450", "up@550"}));
    // C ends at 50 + 300+100+100+100+300+100+100+100 + 200 = 1450; Q starts there.
    EXPECT_EQ(events.at(8), QString("down@1450"));
    EXPECT_EQ(g.keyer->GetSentText(), u" CQ А"_qs);
}

// 25 words a minute (125 characters): a unit of 48 ms, dots of 1, dashes of
// 3, letters 3 units apart (144 ms), words 7 (336 ms); "PARIS " is the 50
// units of the word that defines the speed.
TEST(Keyer, ParisAtTwentyFiveWordsAMinute) {
    KeyerTiming timing;
    timing.Speed = 125;
    int total = 0;
    for (const QChar c : QStringLiteral("PARIS "))
        for (const KeyStep& step : KeyingPlan::Character(c, timing))
            total += step.Ms;
    EXPECT_EQ(total, 50 * 48);

    KeyerFixture f;
    f.keyer->SetSpeed(125);
    f.keyer->SendText("EE E");
    ASSERT_TRUE(f.WaitIdle());
    // After the transmitter's 50 ms: E, a letter space, E, a word space, E.
    EXPECT_EQ(f.record.Take(), (QStringList{"down@50", "up@98", "down@242", "up@290", "down@626", "up@674"}));
}

// A character counts as sent when its letter space begins, so the next one,
// handed on as soon as the sent text grows, keeps the letter space exact.
TEST(Keyer, SentWhenTheLetterSpaceBegins) {
    KeyerFixture f;
    f.clock->HoldAt(450); // the end of E's letter space
    f.keyer->SendText("E");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.clock->Holding(); }, kKeyerWaitMs));
    EXPECT_EQ(f.keyer->GetSentText(), QString(" E"));
    EXPECT_TRUE(f.keyer->IsSending());
    f.keyer->StopSending();
    ASSERT_TRUE(f.WaitIdle());
}

// Speeds from 51 to 249 are taken; others leave the speed as it was.
TEST(Keyer, SpeedLimits) {
    KeyerFixture f;
    const std::vector<std::pair<int, int>> cases = {{50, 60}, {51, 51}, {249, 249}, {250, 249}, {0, 249}};
    for (const auto& [value, speed] : cases) {
        f.keyer->SetSpeed(value);
        EXPECT_EQ(f.keyer->GetSpeed(), speed) << value;
    }
}

// A stop in the middle of a text releases the key at once, empties the
// buffer, and the next text starts on a fresh schedule.
TEST(Keyer, StopMidTextEmptiesTheBuffer) {
    KeyerFixture f;
    QSignalSpy tx(f.keyer.get(), &TCWtype::OnTX);
    f.clock->HoldAt(1600); // during the Q of CQ
    f.keyer->SendText("CQ CQ DE TEST");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.clock->Holding(); }, kKeyerWaitMs));
    f.keyer->StopSending();
    ASSERT_TRUE(f.WaitIdle());
    EXPECT_TRUE(f.keyer->BufferedText().isEmpty());
    EXPECT_EQ(f.keyer->GetSentText(), QString(" "));
    QStringList events = f.record.Take();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_TRUE(events.last().startsWith("up@")) << events.last().toStdString();
    EXPECT_EQ(events.size() % 2, 0);

    const int before = events.size();
    f.keyer->SendText("E");
    ASSERT_TRUE(f.WaitIdle());
    events = f.record.Take();
    ASSERT_EQ(events.size(), before + 2);
    EXPECT_EQ(f.keyer->GetSentText(), QString(" E"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tx.count() == 3; }, kKeyerWaitMs));
    EXPECT_EQ(tx.at(1).at(0).toBool(), false);
}

// A Morse announcement is sounded, not keyed; a text sent meanwhile is ignored.
TEST(Keyer, AnnouncementSoundsWithoutKeying) {
    KeyerFixture f;
    std::atomic<int> tones = 0;
    f.keyer->Tone = [&](int) { ++tones; };
    f.clock->HoldAt(500); // the key-down of E after the leading blank
    f.keyer->Announce(true, 0, {}, "E");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.clock->Holding(); }, kKeyerWaitMs));
    EXPECT_TRUE(f.keyer->IsAnnouncing());
    f.keyer->SendText("TEST");
    EXPECT_FALSE(f.keyer->BufferedText().contains("TEST"));
    f.keyer->StopSending();
    ASSERT_TRUE(f.WaitIdle());
    EXPECT_TRUE(f.record.Take().isEmpty());
    EXPECT_GE(tones.load(), 1);
}

// The sidetone lasts exactly the element, starts and ends silent, and is 600 Hz.
TEST(Keyer, SidetoneSamples) {
    for (const int ms : {100, 25, 33}) {
        ToneSource tone(48000, 600, ms);
        EXPECT_EQ(tone.SampleCount(), 48 * ms);
        QByteArray bytes = tone.readAll();
        EXPECT_EQ(bytes.size(), 48 * ms * 2);
        EXPECT_TRUE(tone.atEnd());
        const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
        EXPECT_EQ(samples[0], 0);
        EXPECT_LT(std::abs(samples[tone.SampleCount() - 1]), 500);
        int crossings = 0;
        for (qint64 i = 1; i < tone.SampleCount(); ++i)
            if ((samples[i - 1] < 0) != (samples[i] < 0))
                ++crossings;
        EXPECT_NEAR(crossings, 2 * 600 * ms / 1000, 2) << ms;
    }
}

// Voice alerts: the opening file of the kind, then one file per character,
// names matched ignoring case; a second announcement follows after a pause.
TEST(Keyer, VoiceQueue) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("Sounds"));
    for (const char* name : {"NEW_COUNTRY.wav", "d.wav", "L.WAV", "1.wav", "stroke.wav", "new_band.wav"}) {
        QFile file(folder.filePath(QStringLiteral("Sounds/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const auto file = [&](const char* name) { return VoiceQueue::Step{folder.filePath(QStringLiteral("Sounds/") + name)}; };
    VoiceQueue queue;
    queue.Add(0, folder.path(), "DL1/X");
    queue.Add(4, folder.path(), "D");
    std::vector<VoiceQueue::Step> steps;
    while (const auto step = queue.Next())
        steps.push_back(*step);
    EXPECT_FALSE(queue.IsBusy());
    const std::vector<VoiceQueue::Step> expected = {file("NEW_COUNTRY.wav"), file("d.wav"), file("L.WAV"),
                                                    file("1.wav"), file("stroke.wav"), {}, file("d.wav")};
    EXPECT_EQ(steps, expected);
}
