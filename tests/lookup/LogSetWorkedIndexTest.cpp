/*
 * Compares the worked index of a log set with plain SQL counts over the same tables. The fixture
 * fills three logs with random rows, two of them in the set of the open log, and opens "Home"
 * through the session, which makes the lookup module read the set. The tests then write by
 * different routes (the log writer, copies, a maintenance run) and let ExpectIndexAgreesWithSql
 * check the result. The read after an opening is deferred, so the first use of the index carries
 * it out if the event loop has not done so.
 */
#include "AdmLogFixture.h"
#include "LogSetFixture.h"
#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "core/StepRegistry.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/CurrentLogSession.h"
#include "logbook/edit/LogCopy.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/maintenance/LogMaintenanceJobs.h"
#include "lookup/LookupModule.h"
#include "widgets/FormStorage.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <random>

namespace {

// The log set's contacts of every kind the index must tell apart: letter
// cases, rows without a country, band or mode, not-valid contacts and all
// three confirmations, and the worked index wired up as the program does it.
class LogSetWorkedIndexTest : public LogSetFixture {
protected:
    // The order matters: the rows must be in the tables before the log is opened, and the lookup
    // module must be initialized before OpenTable so that the opening reaches it.
    void SetUp() override {
        LogSetFixture::SetUp();
        // The fixed seed gives the same rows in every run, so a failing combination can be
        // reproduced.
        std::mt19937 random(7);
        // The club log is filled as well, so that an index which wrongly took in its 150 rows
        // would show 450 contacts instead of 300.
        for (const QString& table : {kHome, kPortable, kClub}) {
            for (int i = 0; i < 150; ++i)
                AddContact(table, random);
        }
        lookup.Initialize(steps);
        ASSERT_TRUE(session.Select("Home"));
        adm.CurrentLog = *session.Current();
        session.OpenTable(grid);
    }
    // The lookup module works on the data module, so it is shut down before the base fixture takes
    // the data module away.
    void TearDown() override {
        lookup.AboutToShutdown();
        LogSetFixture::TearDown();
    }

    void AddContact(const QString& table, std::mt19937& random) {
        // Picks one of the values; a value listed twice comes up twice as often, so {-1, -1, 0}
        // makes about two thirds of the contacts valid. The list must not be empty, as its size is
        // the divisor.
        const auto pick = [&random](std::initializer_list<QVariant> values) {
            return *(values.begin() + random() % values.size());
        };
        // The row goes in by SQL and not through LogTableWriter, so NULL, empty text and mixed
        // letter case can stand in the table exactly as given here.
        const QVariantMap row{
            {"CallSign", pick({"DL1ABC", "JA1XYZ", "W1AW", "Q1ABC", "VK2DX"})},
            {"QSODate", "2020-05-01"},
            {"QSOTime", "12:00"},
            {"DXCCPrefix", pick({"DL", "dl", "JA", "K", "VK", QVariant(), ""})},
            {"DigiBand", pick({14.0, 7.0, 3.5, 0.136, 144.0, QVariant()})},
            {"QSOMode", pick({"CW", "cw", "SSB", "FT8", QVariant()})},
            {"ValidDX", pick({-1, -1, 0})},
            {"QSLRec", pick({0, 0, -1})},
            {"LoTWRec", pick({0, 0, -1})},
            {"QSLReceQSLcc", pick({0, 0, -1})},
        };
        AdmLogFixture::InsertInto(logs(), table, row);
    }

    // Worked counts the rows that match; the other three count those among them that carry the
    // confirmation in question.
    struct Counted {
        qint64 Worked = 0;
        qint64 Qsl = 0;
        qint64 Lotw = 0;
        qint64 Eqsl = 0;
    };

    // A plain count over the set's tables; band 0 and an empty mode mean any.
    Counted SqlCount(const QString& prefix, double band, const QString& mode, ValidDxFilter filter) const {
        // Unlike band and mode, an empty prefix does not mean any country: it selects the contacts
        // without one, whether stored as NULL or as empty text.
        QString where = prefix.isEmpty() ? "coalesce(DXCCPrefix, '') = ''" : "DXCCPrefix = :p";
        SqlParams params;
        if (!prefix.isEmpty())
            params.push_back({"p", prefix});
        // A NULL band equals no number, so contacts without a band are counted only when no band
        // is asked for. The same goes for the mode below.
        if (band != 0.0) {
            where += " AND DigiBand = :b";
            params.push_back({"b", band});
        }
        if (!mode.isEmpty()) {
            where += " AND QSOMode = :m";
            params.push_back({"m", mode});
        }
        if (filter == ValidDxFilter::Valid)
            where += " AND ValidDX <> 0";
        if (filter == ValidDxFilter::NotValid)
            where += " AND ValidDX = 0";
        Counted counted;
        for (const QString& table : {kHome, kPortable}) {
            // A table name cannot be a bound parameter, so it is placed into the text in quotes,
            // while the values stay bound. total() gives 0 where no row matches.
            QSqlQuery query =
                logs().Query(QStringLiteral("SELECT count(*), total(QSLRec <> 0), total(LoTWRec <> 0), "
                                            "total(QSLReceQSLcc <> 0) FROM \"%1\" WHERE %2")
                                 .arg(table, where),
                             params);
            EXPECT_TRUE(query.next());
            counted.Worked += query.value(0).toLongLong();
            counted.Qsl += query.value(1).toLongLong();
            counted.Lotw += query.value(2).toLongLong();
            counted.Eqsl += query.value(3).toLongLong();
        }
        return counted;
    }

    // The values that occur in either log of the set, NULL included; UNION drops those found in
    // both.
    QVariantList Distinct(const QString& column) const {
        QVariantList values;
        QSqlQuery query = logs().Query(QStringLiteral("SELECT DISTINCT \"%1\" FROM \"%2\" UNION "
                                                      "SELECT DISTINCT \"%1\" FROM \"%3\"")
                                           .arg(column, kHome, kPortable));
        while (query.next())
            values << query.value(0);
        return values;
    }

    // Every country, band and mode of the set (and some of none), each
    // filter: the index and the plain count agree on contacts and confirmations.
    void ExpectIndexAgreesWithSql(const char* when) {
        SCOPED_TRACE(when);
        const WorkedIndex& index = lookup.WorkedIndex().Index();
        // Contacts without a country, band or mode count towards the size too, so it must equal
        // the bare number of rows.
        EXPECT_EQ(index.Size(), logs()
                                    .Scalar(QStringLiteral("SELECT (SELECT count(*) FROM \"%1\") + "
                                                           "(SELECT count(*) FROM \"%2\")")
                                                .arg(kHome, kPortable))
                                    .toLongLong());
        // The empty prefix asks for contacts without a country, and ZZ is a country that none of
        // the contacts has.
        QStringList prefixes{"", "ZZ"};
        for (const QVariant& value : Distinct("DXCCPrefix"))
            prefixes << value.toString();
        QList<double> bands{0.0, 99.0};
        for (const QVariant& value : Distinct("DigiBand"))
            if (!value.isNull())
                bands << value.toDouble();
        // "Cw" is written as in no row, so the index must treat letter case just as the database
        // does; "XX" is a mode without contacts.
        QStringList modes{"", "Cw", "XX"};
        for (const QVariant& value : Distinct("QSOMode"))
            if (!value.toString().isEmpty())
                modes << value.toString();
        int compared = 0;
        for (const QString& prefix : std::as_const(prefixes))
            for (const double band : std::as_const(bands))
                for (const QString& mode : std::as_const(modes))
                    for (const ValidDxFilter filter :
                         {ValidDxFilter::All, ValidDxFilter::NotValid, ValidDxFilter::Valid}) {
                        const Counted sql = SqlCount(prefix, band, mode, filter);
                        // The text is built only when an assertion fails, since gtest evaluates
                        // what is streamed to it only then.
                        const auto at = [&] {
                            return QStringLiteral("%1 %2 %3 %4")
                                .arg(prefix)
                                .arg(band)
                                .arg(mode)
                                .arg(int(filter))
                                .toStdString();
                        };
                        // A failed ASSERT leaves this helper at the first mismatch, which spares
                        // the log hundreds of follow-up failures, but the calling test goes on.
                        ASSERT_EQ(index.Contacts(prefix, band, mode, filter), sql.Worked) << at();
                        // Each rule set admits a single kind of confirmation, so a mix-up between
                        // two kinds cannot hide. The index answers yes or no, hence the comparison
                        // with a count above 0.
                        const std::pair<ConfirmationRules, qint64> kinds[] = {
                            {{true, false, false}, sql.Qsl},
                            {{false, true, false}, sql.Lotw},
                            {{false, false, true}, sql.Eqsl}};
                        for (const auto& [rules, confirmations] : kinds)
                            ASSERT_EQ(index.Confirmed(prefix, band, mode, filter, rules), confirmations > 0)
                                << at();
                        ++compared;
                    }
        // Guards against loops that ran over too little: the fixed values alone give 2 x 2 x 3 x 3
        // = 36 combinations, so passing 300 shows that the values from the tables were used.
        EXPECT_GT(compared, 300);
    }

    // A valid, unconfirmed contact. The band is a frequency as the operator enters it, such as
    // "14.025", from which the band the index counts by is derived on saving.
    QsoRecord Contact(const QString& call, const QString& prefix, const QString& band,
                      const QString& mode) const {
        QsoRecord qso;
        qso.CallSign = call;
        qso.QSODate = QDate(2024, 5, 1);
        qso.QSOTime = "12:00";
        qso.DXCCPrefix = prefix;
        qso.QSOBand = band;
        qso.QSOMode = mode;
        qso.ValidDX = true;
        return qso;
    }

    // The lookup module takes the session and the storage, so it is declared after them and thus
    // destroyed before them.
    FormStorage storage;
    CurrentLogSession session;
    LogGridModel grid;
    StepRegistry steps;
    LookupModule lookup{adm, session, storage};
};

} // namespace

TEST_F(LogSetWorkedIndexTest, BuiltWhenALogOpensFromEveryLogOfItsSet) {
    EXPECT_EQ(lookup.WorkedIndex().Tables(), (QStringList{kHome, kPortable}));
    EXPECT_EQ(lookup.WorkedIndex().Index().Size(), 300);
    ExpectIndexAgreesWithSql("opened");
}

TEST_F(LogSetWorkedIndexTest, FollowsSavesEditsDeletesAndCopies) {
    // The index is read before the writes, so it must follow them.
    ASSERT_EQ(lookup.WorkedIndex().Index().Size(), 300);
    LogTableWriter writer = adm.CurrentLogWriter();
    std::vector<qint64> saved;
    // Covers a prefix with a slash, a contact without a country, lower-case texts, and bands and
    // modes that the random rows lack, such as 21 MHz and FT4.
    for (const auto& [prefix, band, mode] : {std::tuple{"DL", "14.025", "CW"},
                                             {"3Y/B", "7.010", "FT4"},
                                             {"", "21.074", "FT8"},
                                             {"ja", "0.1365", "cw"}}) {
        QsoRecord qso = Contact("DL1ABC", prefix, band, mode);
        saved.push_back(writer.Insert(qso));
    }
    ExpectIndexAgreesWithSql("after saves");

    // Edits that move a contact to another country, band and mode, confirm
    // it, or make it not valid.
    for (const qint64 key : {saved[0], saved[1], qint64(3), qint64(4)}) {
        QsoRecord qso = *writer.Read(key);
        // A contact already in VK goes to K and any other to VK, so the country changes whatever
        // the random row held. QSLRec and ValidDX are inverted for the same reason: counts must go
        // down as well as up.
        qso.DXCCPrefix = qso.DXCCPrefix == "VK" ? "K" : "VK";
        qso.QSOBand = "3.520";
        qso.QSOMode = "RTTY";
        qso.QSLRec = !qso.QSLRec;
        qso.LoTWRec = true;
        qso.ValidDX = !qso.ValidDX;
        writer.Update(qso);
    }
    ExpectIndexAgreesWithSql("after edits");

    // Takes out a contact saved above, the one without a country, and three of the random rows,
    // among them the last one. None of these rows has been edited.
    for (const qint64 key : {saved[2], qint64(5), qint64(6), qint64(150)})
        writer.Delete(key);
    ExpectIndexAgreesWithSql("after deletes");

    // Copies into the other log of the set count; copies into a log of another set do not.
    LogConfig portable;
    portable.LogFileName = kPortable;
    LogConfig club;
    club.LogFileName = kClub;
    NullProgress progress;
    LogCopy copy(adm, progress, adm.AbortRequested);
    copy.Run(LogCopy::OfTable(kHome, {saved[0], saved[3], 10, 11}), portable);
    EXPECT_EQ(copy.Copied(), 4);
    // The copy itself succeeds, but the club log lies outside the set, so the index must stay as
    // it was.
    copy.Run(LogCopy::OfTable(kHome, {12, 13}), club);
    EXPECT_EQ(copy.Copied(), 2);
    ExpectIndexAgreesWithSql("after copies");
    // Copies into the open log itself, from the other log of the set and from the club log.
    LogConfig home;
    home.LogFileName = kHome;
    // Each pair names a source table and a row key. The club row counts from now on, because what
    // matters is the log it is copied into.
    copy.Run({{kPortable, 1}, {kClub, 1}, {kPortable, 2}}, home);
    EXPECT_EQ(copy.Copied(), 3);
    ExpectIndexAgreesWithSql("after copies into the open log");

    // A write to another log of the set through its own writer.
    LogTableWriter other = adm.LogWriter(kPortable);
    // This log is not the open one, but it belongs to the set, so its changes count just the same.
    other.Delete(1);
    QsoRecord edited = *other.Read(2);
    edited.DXCCPrefix = "ZL";
    other.Update(edited);
    ExpectIndexAgreesWithSql("after writes to the other log");
}

// The opened log is shown before its set is read: the read waits for the
// event loop, or for the first question before that, and counts a contact
// saved meanwhile once.
TEST_F(LogSetWorkedIndexTest, ReadOnceTheEventLoopRunsOrAtTheFirstQuestion) {
    for (const bool askFirst : {false, true}) {
        SCOPED_TRACE(askFirst ? "asked first" : "event loop first");
        QSignalSpy built(&lookup.WorkedIndex(), &LogSetWorkedIndex::Built);
        session.OpenTable(grid);
        // Opening the log has only scheduled the read; nothing has been built when OpenTable
        // returns.
        EXPECT_EQ(built.count(), 0);
        QsoRecord qso = Contact("DL1ABC", "DL", "14.025", "CW");
        // The contact is in the table before the read takes place, so the read finds it. Were the
        // notice of this write counted as well, the contact would appear twice.
        adm.CurrentLogWriter().Insert(qso);
        EXPECT_EQ(built.count(), 0);
        if (askFirst) {
            const ConfirmationRules rules{true, true, true};
            // The answer needs the index, so the question carries out the waiting read at once.
            // The answer itself is of no interest here.
            lookup.WorkedIndex().GetDxccConfirmed("14", "CW", "DL1ABC", rules);
            EXPECT_EQ(built.count(), 1);
        } else {
            EXPECT_TRUE(built.wait(kEventWaitMs));
        }
        ASSERT_EQ(built.count(), 1);
        // Every pass adds a contact to the 300 rows of the set: the first pass, with the event
        // loop, reads 301 and the second 302.
        EXPECT_EQ(built.at(0).at(1).toLongLong(), askFirst ? 302 : 301);
        ExpectIndexAgreesWithSql("read");
        // Read once: later turns of the event loop read nothing again.
        QCoreApplication::processEvents();
        EXPECT_EQ(built.count(), 1);
    }
    // A read still waiting when the program shuts down is dropped.
    QSignalSpy built(&lookup.WorkedIndex(), &LogSetWorkedIndex::Built);
    session.OpenTable(grid);
    // TearDown calls AboutToShutdown again, so it has to bear a second call.
    lookup.AboutToShutdown();
    QCoreApplication::processEvents();
    EXPECT_EQ(built.count(), 0);
}

TEST_F(LogSetWorkedIndexTest, BuiltAgainAfterAMaintenanceRunChangedTerritories) {
    // Band 0 and the empty mode mean any, so this counts every contact that the rows themselves
    // assign to DL.
    const qint64 before = lookup.WorkedIndex().Index().Contacts("DL", 0, "", ValidDxFilter::All);
    LogMaintenanceHooks hooks;
    hooks.CurrentLogFileName = [] { return kHome; };
    // As the main window does it: the log is opened again.
    hooks.ReopenCurrentLog = [this] { session.OpenTable(grid); };
    hooks.OpenFile = [](const QString&) {};
    LogMaintenanceJobs(adm, storage, hooks).UpdateLogData(MaintenanceKind::Territory);
    // Every call has its territory now: "DL1ABC" counts for DL whatever the row said.
    EXPECT_NE(lookup.WorkedIndex().Index().Contacts("DL", 0, "", ValidDxFilter::All), before);
    ExpectIndexAgreesWithSql("after the territory run");
}

TEST_F(LogSetWorkedIndexTest, AnswersTheDataModulesWorkedStatusByTheCallsCountry) {
    // The data module asks for the worked status through this pointer; the lookup module has put
    // its index there.
    ASSERT_EQ(adm.WorkedStatus, &lookup.WorkedIndex());
    LogTableWriter writer = adm.CurrentLogWriter();
    QsoRecord qso = Contact("F5XYZ", "F", "14.025", "CW");
    writer.Insert(qso);

    // Starts at a value that no answer gives, so the check for 0 proves that the call has written
    // it.
    int worked = -5;
    // F6ABC itself was never worked; the contact with F5XYZ counts because both calls belong to F.
    EXPECT_EQ(adm.WorkedStatus->GetDxccWorkedStatus("14", "CW", worked, "F6ABC"),
              DxccWorkedStatus::WorkedBandAndMode);
    EXPECT_EQ(worked, 0);
    EXPECT_EQ(adm.WorkedStatus->GetDxccWorkedStatus("7", "CW", worked, "f6abc "), DxccWorkedStatus::NewBand);
    // worked is 1 when the country has been worked but something is new about it, and 0 both for a
    // complete match and for a country never worked. The status has to tell those two apart.
    EXPECT_EQ(worked, 1);
    EXPECT_EQ(adm.WorkedStatus->GetDxccWorkedStatus("14", "CW", worked, "3D2AA"),
              DxccWorkedStatus::NewCountry);
    EXPECT_EQ(worked, 0);
    // A band that is no number matches no contact, but the country and the mode are still known,
    // so only the band is new.
    EXPECT_EQ(adm.WorkedStatus->GetDxccWorkedStatus("abc", "CW", worked, "F6ABC"), DxccWorkedStatus::NewBand);

    // "ShowValidDX" 1 counts only contacts that are not valid.
    storage.SaveValue("TfmEditNewQso", "ShowValidDX", 1);
    // The only contact with F is valid, so under this filter the country looks unworked.
    EXPECT_EQ(adm.WorkedStatus->GetDxccWorkedStatus("14", "CW", worked, "F6ABC"),
              DxccWorkedStatus::NewCountry);
    storage.SaveValue("TfmEditNewQso", "ShowValidDX", 0);

    // The spot mark of the data module asks the index.
    int status = 0;
    int info = 0;
    QString mark;
    adm.GetWorkedMark("F5XYZ", "14.025", "CW", status, info, mark);
    EXPECT_EQ(status, DxccWorkedStatus::WorkedBandAndMode);
    EXPECT_EQ(mark, "*");

    ConfirmationRules rules;
    EXPECT_FALSE(lookup.WorkedIndex().GetDxccConfirmed("14", "CW", "F6ABC", rules));
    // The record is the one passed to Insert. Update has nothing else to find the row by, so this
    // relies on Insert having put the key into it.
    qso.QSLRec = true;
    writer.Update(qso);
    EXPECT_TRUE(lookup.WorkedIndex().GetDxccConfirmed("14", "CW", "F6ABC", rules));
    // The card confirms 14 MHz only; on 7 MHz the country remains unconfirmed.
    EXPECT_FALSE(lookup.WorkedIndex().GetDxccConfirmed("7", "CW", "F6ABC", rules));
}

// The log is entered in the list of logs, but its table is not created. It has to appear among the
// tables of the set without making the read fail.
TEST_F(LogSetWorkedIndexTest, ALogWhoseTableIsNotThereYetCountsAsEmpty) {
    logs().Exec(
        "INSERT INTO Aconfig (LogName, LogFileName, LogSet) VALUES ('New', 'Log_20240404120000', 'Set')");
    session.OpenTable(grid);
    EXPECT_EQ(lookup.WorkedIndex().Tables().size(), 3);
    ExpectIndexAgreesWithSql("with a log without table");
}
