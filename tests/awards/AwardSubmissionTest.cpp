#include "AdmLogFixture.h"
#include "awards/AwardSubmission.h"
#include "awards/FileAwardValues.h"
#include "awards/SubmissionReportModel.h"
#include "platform/IniDocument.h"

#include <gtest/gtest.h>

namespace {

class AwardSubmissionTest : public ::testing::Test {
protected:
    AwardSubmissionTest() {
        const SqlExecutor& logs = fixture_.Logs();
        logs.Exec("INSERT INTO Aconfig (LogName, LogFileName, CallSign, LogSet) VALUES ('Second', ?, 'UA3AAA', 'Main')",
                  PositionalParams({kSecond}));
        fixture_.Module().CreateLogTable(kSecond, "Main");
        const auto index = [&](const QString& table) {
            return logs.Scalar("SELECT \"Index\" FROM Aconfig WHERE LogFileName = ?", PositionalParams({table}))
                .toLongLong();
        };
        logs_ = {{"Main log", fixture_.Table(), index(fixture_.Table()), true},
                 {"Second", kSecond, index(kSecond), true}};
    }

    qint64 Add(const QString& table, QVariantMap values) {
        values.insert("QSOTime", values.value("QSOTime", "12:00"));
        values.insert("QSOMode", values.value("QSOMode", "CW"));
        values.insert("DigiBand", values.value("DigiBand", 14.0));
        return AdmLogFixture::InsertInto(fixture_.Logs(), table, values);
    }

    QList<SubmissionRow> Build(const QString& ini, const QString& section) {
        ini_ = IniDocument::FromBytes(ini.toUtf8());
        return AwardSubmission(fixture_.Logs())
            .Build(AwardDefinition::Read(ini_, section), logs_, bands_, modes_)
            .value_or(QList<SubmissionRow>());
    }

    static const SubmissionRow& Row(const QList<SubmissionRow>& rows, const QString& value) {
        for (const SubmissionRow& row : rows) {
            if (row.AwdVal == value)
                return row;
        }
        static const SubmissionRow none;
        return none;
    }

    static inline const QString kSecond = QStringLiteral("Log_20240202120000");
    AdmLogFixture fixture_;
    QList<SubmissionLog> logs_;
    QStringList bands_{"7", "14", "21"};
    QStringList modes_{"CW", "SSB"};
    IniDocument ini_;
};

} // namespace

TEST_F(AwardSubmissionTest, TheBestContactIsACardThenLoTWThenEqslThenTheLatest) {
    const QString main = fixture_.Table();
    Add(main, {{"CallSign", "UA1A"}, {"MainPrefix", "UA1"}, {"QSODate", "2024-05-01"}, {"QSLReceQSLcc", -1}});
    Add(main, {{"CallSign", "UA1B"}, {"MainPrefix", "UA1"}, {"QSODate", "2023-05-01"}, {"LoTWRec", -1}});
    const qint64 card =
        Add(kSecond, {{"CallSign", "UA1C"}, {"MainPrefix", "UA1"}, {"QSODate", "2020-05-01"}, {"QSLRec", -1}});
    Add(main, {{"CallSign", "UA3A"}, {"MainPrefix", "UA3"}, {"QSODate", "2020-01-01"}});
    Add(kSecond, {{"CallSign", "UA3B"}, {"MainPrefix", "UA3"}, {"QSODate", "2021-01-01"}});
    Add(main, {{"CallSign", "UA3C"}, {"MainPrefix", "UA3"}, {"QSODate", "2022-01-01"}, {"DigiBand", 3.5}});
    Add(main, {{"CallSign", "UA3D"}, {"MainPrefix", "UA3"}, {"QSODate", "2023-01-01"}, {"QSOMode", "SSB"}});

    const QList<SubmissionRow> rows =
        Build("[P]\nAType=Prefix\nbands=YYN\nmodes=YN\nUA1=one\nUA3=three\nUA9=nine\n", "P");
    ASSERT_EQ(rows.size(), 3);
    ASSERT_TRUE(Row(rows, "UA1").Qso);
    EXPECT_EQ(Row(rows, "UA1").Qso->UnUsedIndex, card);
    EXPECT_EQ(Row(rows, "UA1").Qso->LogName, "Second");
    EXPECT_EQ(Row(rows, "UA1").AwdStr, "one");
    // Bands and modes the award leaves out do not count; the latest of the rest wins.
    EXPECT_EQ(Row(rows, "UA3").Qso->CallSign, "UA3B");
    EXPECT_FALSE(Row(rows, "UA9").Qso);
    const SubmissionSummary summary = AwardSubmission::Summarize(rows);
    EXPECT_EQ(summary.Text(), "Listed=3 / Total Wkd=2 / Total Cfm=1 / Paper=1 / eQSL=0 / LotW=0");

    // A "bands" text without any "Y" selects every band.
    EXPECT_EQ(Row(Build("[P]\nAType=PREFIX\nbands=NNN\nUA3=three\n", "P"), "UA3").Qso->CallSign, "UA3D");
}

TEST_F(AwardSubmissionTest, EachKindSearchesItsOwnWay) {
    const QString main = fixture_.Table();
    Add(main, {{"CallSign", "UA3AAA/P"}, {"Call", "UA3AAA"}, {"State", "MO-12"}, {"QSODate", "2024-01-01"},
               {"OMQTH", "O'Brien"}, {"DXCCPrefix", "UA"}, {"MainPrefix", "UA3"}});
    Add(main, {{"CallSign", "UA9X"}, {"Call", "UA9X"}, {"State", "NS-01"}, {"QSODate", "2024-01-02"},
               {"DXCCPrefix", "UA9"}, {"MainPrefix", "UA9"},
               {"AwardsEx", "True,KL 7,Кубок_100%\r\nTrue,X1,Other\r\n"}});
    Add(kSecond, {{"CallSign", "UA9Y"}, {"State", "NS-02"}, {"QSODate", "2024-01-03"},
                  {"AwardsEx", "True,KL 8,Кубок_X00%\r\n"}});

    EXPECT_EQ(Row(Build("[S]\nAType=STATE\nMO=Moscow\nNS=Novosibirsk\n", "S"), "NS").Qso->CallSign, "UA9Y");
    EXPECT_EQ(Row(Build("[S]\nAType=STATE\nMO=Moscow\n", "S"), "MO").Qso->CallSign, "UA3AAA/P");
    // A portable call is searched as its base call.
    EXPECT_EQ(Row(Build("[C]\nAType=CALLSIGN\nUA3AAA/M=x\n", "C"), "UA3AAA/M").Qso->CallSign, "UA3AAA/P");
    // The memo names the award exactly; "_" and "%" in its name match only themselves.
    const QList<SubmissionRow> memo = Build(QStringLiteral("[Кубок_100%]\nAType=STATEEX\nKL 7=a\nKL 8=b\n"),
                                            QStringLiteral("Кубок_100%"));
    EXPECT_EQ(Row(memo, "KL 7").Qso->CallSign, "UA9X");
    EXPECT_FALSE(Row(memo, "KL 8").Qso);
    // Only the award's prefixes count.
    EXPECT_FALSE(Row(Build("[S]\nAType=STATE\ndxccPrefix=UA9,UA0\nMO=Moscow\n", "S"), "MO").Qso);
    EXPECT_TRUE(Row(Build("[S]\nAType=STATE\ndxccPrefix=UA9,UA\nMO=Moscow\n", "S"), "MO").Qso);
    // An award without AType gives an empty report.
    EXPECT_TRUE(Build("[S]\nMO=Moscow\n", "S").isEmpty());

    // The contacts of a value, with the operator's text bound.
    AwardSubmission submission(fixture_.Logs());
    const AwardDefinition qth = AwardDefinition::Read(IniDocument::FromBytes("[Q]\nAType=QTH\n"), "Q");
    EXPECT_EQ(submission.Candidates(qth, "o'brien", logs_, bands_, modes_).size(), 1);
    const AwardDefinition state = AwardDefinition::Read(IniDocument::FromBytes("[S]\nAType=STATE\n"), "S");
    EXPECT_EQ(submission.Candidates(state, "NS", logs_, bands_, modes_).size(), 2);
    EXPECT_EQ(submission.Candidates(state, "%", logs_, bands_, modes_).size(), 0);
}

TEST_F(AwardSubmissionTest, MarksAreSavedUndoneAndAVanishedRowIsUnmarked) {
    const QString main = fixture_.Table();
    const qint64 same = Add(main, {{"CallSign", "UA1A"}, {"MainPrefix", "UA1"}, {"QSODate", "2024-05-01"}});
    const qint64 other = Add(kSecond, {{"CallSign", "UA1Z"}, {"MainPrefix", "UA1"}, {"QSODate", "2010-05-01"}});
    ASSERT_EQ(same, other) << "both logs number their rows from 1";
    QList<SubmissionRow> rows = Build("[P]\nAType=PREFIX\nUA1=one\n", "P");
    ASSERT_EQ(rows[0].Qso->CallSign, "UA1A");

    // The operator fixes the older contact of the second log, then unticks that log.
    rows[0].Qso = AwardSubmission(fixture_.Logs())
                      .Candidates(AwardDefinition::Read(ini_, "P"), "UA1", logs_, bands_, modes_)
                      .value(1);
    ASSERT_EQ(rows[0].Qso->CallSign, "UA1Z");
    AwardSubmission::SaveTag(ini_, "P", rows[0]);
    EXPECT_EQ(ini_.Value("P", "UA1"), QStringLiteral("one<<%1,%2>>").arg(other).arg(logs_[1].Index));
    logs_[1].Ticked = false;
    QList<SubmissionRow> again =
        AwardSubmission(fixture_.Logs()).Build(AwardDefinition::Read(ini_, "P"), logs_, bands_, modes_).value();
    EXPECT_TRUE(again[0].Saved);
    EXPECT_EQ(again[0].Qso->CallSign, "UA1Z") << "the mark's log index keeps equal row numbers apart";

    AwardSubmission::UndoTag(ini_, "P", again[0]);
    EXPECT_EQ(ini_.Value("P", "UA1"), "one");
    EXPECT_FALSE(again[0].Saved);

    // A mark naming a row that is gone counts as no mark.
    AwardSubmission::SaveTag(ini_, "P", rows[0]);
    fixture_.Logs().Exec(QStringLiteral("DELETE FROM \"%1\"").arg(kSecond));
    again = AwardSubmission(fixture_.Logs()).Build(AwardDefinition::Read(ini_, "P"), logs_, bands_, modes_).value();
    EXPECT_FALSE(again[0].Saved);
    EXPECT_EQ(again[0].Qso->CallSign, "UA1A");
}

TEST_F(AwardSubmissionTest, TheBuildReportsItsStepsAndStopsWhenAsked) {
    const QString main = fixture_.Table();
    const qint64 marked = Add(kSecond, {{"CallSign", "UA1Z"}, {"MainPrefix", "UA1"}, {"QSODate", "2010-05-01"}});
    Add(main, {{"CallSign", "UA3A"}, {"MainPrefix", "UA3"}, {"QSODate", "2024-05-01"}});
    ini_ = IniDocument::FromBytes(
        QStringLiteral("[P]\nAType=PREFIX\nUA1=one<<%1,%2>>\nUA3=three\nUA9=nine\n").arg(marked).arg(logs_[1].Index).toUtf8());
    const AwardDefinition award = AwardDefinition::Read(ini_, "P");
    AwardSubmission submission(fixture_.Logs());

    QList<QPair<int, int>> steps;
    const std::optional<QList<SubmissionRow>> rows =
        submission.Build(award, logs_, bands_, modes_, [&](int done, int total) {
            steps.append({done, total});
            return false;
        });
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3);
    EXPECT_TRUE((*rows)[0].Saved);
    EXPECT_EQ((*rows)[0].Qso->CallSign, "UA1Z");
    EXPECT_EQ((*rows)[1].Qso->CallSign, "UA3A");
    ASSERT_FALSE(steps.isEmpty());
    // Two logs, the marks, three values.
    for (const auto& [done, total] : steps) {
        EXPECT_EQ(total, 6);
        EXPECT_LE(done, total);
    }
    EXPECT_EQ(steps.first().first, 0);

    // Asked to stop, at the first or at a later step, it gives no report.
    for (int stopAt : {0, 1, 2}) {
        int asked = 0;
        EXPECT_FALSE(submission.Build(award, logs_, bands_, modes_, [&](int, int) { return asked++ == stopAt; }))
            << stopAt;
    }
}

TEST_F(AwardSubmissionTest, ASectionOfAHundredThousandValuesIsReadAndMarkedInOnePass) {
    constexpr int kValues = 100000;
    QByteArray text = "[Calls]\r\nAType=CALLSIGNEX\r\n";
    for (int i = 0; i < kValues; ++i)
        text += "K" + QByteArray::number(i) + "AA=comment " + QByteArray::number(i) + "\r\n";
    const qint64 worked = Add(fixture_.Table(), {{"CallSign", "K77777AA"}, {"QSODate", "2024-05-01"}});
    ini_ = IniDocument::FromBytes(text);

    const AwardDefinition award = AwardDefinition::Read(ini_, "Calls");
    ASSERT_EQ(award.Values.size(), kValues);
    EXPECT_EQ(award.Values.first(), (QPair<QString, QString>("K0AA", "comment 0")));
    EXPECT_EQ(FileAwardValues::Items(ini_, "Calls").size(), kValues);

    std::optional<QList<SubmissionRow>> rows = AwardSubmission(fixture_.Logs()).Build(award, logs_, bands_, modes_);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), kValues);
    const SubmissionSummary summary = AwardSubmission::Summarize(*rows);
    EXPECT_EQ(summary.Listed, kValues);
    EXPECT_EQ(summary.Worked, 1);

    QList<SubmissionRow*> all;
    for (SubmissionRow& row : *rows)
        all << &row;
    AwardSubmission::SaveTags(ini_, "Calls", all);
    EXPECT_EQ(ini_.Value("Calls", "K77777AA"),
              QStringLiteral("comment 77777<<%1,%2>>").arg(worked).arg(logs_[0].Index));
    EXPECT_EQ(ini_.Value("Calls", "K1AA"), "comment 1") << "a value without a contact gets no mark";
    AwardSubmission::UndoTags(ini_, "Calls", all);
    EXPECT_EQ(ini_.Value("Calls", "K77777AA"), "comment 77777");
    EXPECT_EQ(ini_.Keys("Calls").size(), kValues + 1);
}

TEST(SubmissionReportModel, ABandTextThatNamesNoBandShowsAsStored) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"14.025", "14"}, {"7MHz", "7MHz"}, {"", ""}};
    for (const auto& c : cases) {
        SubmissionRow row;
        row.Qso = SubmissionQso();
        row.Qso->QSOBand = QString::fromLatin1(c.stored);
        SubmissionReportModel model;
        model.SetRows({row});
        EXPECT_EQ(model.index(0, 7).data().toString(), QString::fromLatin1(c.shown)) << c.stored;
    }
}
