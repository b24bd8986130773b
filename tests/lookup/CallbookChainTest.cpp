#include "lookup/callbook/CallbookChain.h"
#include "AdmLogFixture.h"
#include "DbfFileWriter.h"
#include "ParadoxFileWriter.h"
#include "data/log/LocalCallbook.h"
#include "lookup/callbook/CallbookFillRule.h"
#include "lookup/callbook/ExternalCallbookSearch.h"
#include "lookup/callbook/QrzCdBook.h"
#include "lookup/callbook/RacCdLibrary.h"
#include "widgets/FormStorage.h"

#include <QSignalSpy>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

const QString kMainWindow = QStringLiteral("TfmEditNewQso");

TFindCallbook Answer(const QString& name, const QString& qth = {}, const QString& state = {},
                     const QString& grid = {}, const QString& qslVia = {}) {
    TFindCallbook answer;
    answer.Name = name;
    answer.QTH = qth;
    answer.State = state;
    answer.Grid = grid;
    answer.QSLVia = qslVia;
    return answer;
}

QStringList Fields(const TFindCallbook& a) {
    return {a.Callsign, a.Name, a.QTH, a.State, a.Grid, a.IOTA, a.QSLVia, a.Note};
}

struct FillCase {
    const char* field;
    const char* value;
    const char* expected;
};

TEST(CallbookFillRuleTest, OnlyABlankFieldTakesAValueThatIsNotBlankAndTakesItUntrimmed) {
    const FillCase cases[] = {
        {"", "Ivan", "Ivan"}, {"   ", " Ivan ", " Ivan "}, {"Petr", "Ivan", "Petr"}, {"", "   ", ""},
        {"", "", ""},         {" x ", "Ivan", " x "},
    };
    for (const FillCase& c : cases) {
        QString field = QString::fromUtf8(c.field);
        CallbookFillRule::Fill(field, QString::fromUtf8(c.value));
        EXPECT_EQ(field, QString::fromUtf8(c.expected)) << c.field << "|" << c.value;
    }
    QString note = QStringLiteral("typed");
    CallbookFillRule::Replace(note, QStringLiteral("  "));
    EXPECT_EQ(note, "typed");
    CallbookFillRule::Replace(note, QStringLiteral("from book"));
    EXPECT_EQ(note, "from book");
}

TEST(CallbookSourceParsingTest, EachSourceReadsItsItemsAndIgnoresShortAnswers) {
    using Fill = void (*)(const QString&, TFindCallbook&);
    const Fill qrz = &QrzCdSource::FillFromQrzLine;
    const Fill external = &ExternalCallbooksSource::FillFromExternalAnswer;
    const Fill rac = [](const QString& reply, TFindCallbook& answer) {
        RacCdSource::FillFromRacReply(reply.toLatin1(), answer);
    };
    const QString twelve = "0,1,Ivan,Moscow,KO85,5,MO,7,8,9,UA3MGR,11";
    const struct {
        const char* what;
        Fill fill;
        QString input;
        TFindCallbook start;
        TFindCallbook expected;
    } cases[] = {
        // QRZ CD line: items 1 last name, 3 first name, 9 mail city; 11 items are enough, 10 are not.
        {"qrz", qrz, "K1ABC,Smith,x,John,a,b,c,d,e,Boston,z", {}, Answer("John", "Boston")},
        {"qrz last name", qrz, "K1ABC,Smith,x, ,a,b,c,d,e,Boston,z", {}, Answer("Smith", "Boston")},
        {"qrz 10 items", qrz, "K1ABC,Smith,x,John,a,b,c,d,e,Boston", {}, {}},
        // Outside database answer: items 2, 3, 4, 6, 10; 12 items are used, 11 ignored.
        {"external", external, twelve, Answer("Typed"), Answer("Typed", "Moscow", "MO", "KO85", "UA3MGR")},
        {"external 11 items", external, twelve.section(',', 0, 10), {}, {}},
        // RAC CD reply: the line after CR LF; a blank field counts as filled for its own test.
        {"rac", rac, "UA3AAA\r\n Ivan Petrov ,street,Tula,x\r\nmore", Answer({}, " "), Answer("Ivan", " ")},
        {"rac two items", rac, "UA3AAA\r\nIvan, Tula \r\n", {}, Answer("Ivan", "Tula")},
        {"rac three items", rac, "UA3AAA\r\nIvan,street, Tula ,x", {}, Answer("Ivan", "Tula")},
        {"rac one line", rac, "UA3AAA Ivan,street,Tula", {}, {}},
    };
    for (const auto& c : cases) {
        TFindCallbook answer = c.start;
        c.fill(c.input, answer);
        EXPECT_EQ(Fields(answer), Fields(c.expected)) << c.what;
    }
    EXPECT_EQ(RacCdSource::CdFolder("  /media/cdrom "), "/media/cdrom/");

    // VF-Soft row: the last name only when the first name is blank; its note replaces.
    TFindCallbook vf;
    vf.Note = "from local book";
    VfSoftRacSource::FillFromVfSoftRow({"Tver", " ", "Sidorov", "", "TV", "KO66", "http://x", "a@b"}, vf);
    EXPECT_EQ(vf.Name, "Sidorov");
    EXPECT_EQ(vf.QTH, "Tver");
    EXPECT_EQ(vf.Note, "http://x a@b");
    // Without a home page or an address the table has no note: the one there stays.
    VfSoftRacSource::FillFromVfSoftRow({"Tver", "Oleg", "", "", "", "", "", ""}, vf);
    EXPECT_EQ(vf.Note, "http://x a@b");
}

// Stand-ins for the readers that a later part of the program plugs in; each
// records that it was asked.
struct QrzBook : QrzCdBook {
    QString QrzCdLookup(const QString& call) override {
        asked << call;
        return line;
    }
    QString line;
    QStringList asked;
};
struct RacLibrary : RacCdLibrary {
    std::optional<QByteArray> GetCallInfo(const QString& folder, const QString& call) override {
        asked << folder + call;
        return reply;
    }
    std::optional<QByteArray> reply;
    QStringList asked;
};
struct ExternalSearch : ExternalCallbookSearch {
    QStringList SearchAll(const QString& call) override {
        asked << call;
        return answers;
    }
    QStringList answers;
    QStringList asked;
};

class CallbookChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        chain.SetQrzCdBook(&qrz);
        chain.SetRacCdLibrary(&rac);
        chain.SetExternalSearch(&external);
    }
    void Switch(const char* name, const QVariant& value) { storage.SaveValue(kMainWindow, name, value); }
    qint64 AddRow(const LocalCallbook::Row& row) {
        return LocalCallbook(db.Module().WorkConnection()).Insert(row);
    }
    TFindCallbook Ask(const QString& call, TFindCallbook answer = {}) {
        chain.AskAll(call, answer);
        return answer;
    }

    AdmLogFixture db;
    FormStorage storage;
    CallbookChain chain{storage, [this] { return &db.Module().WorkConnection(); }};
    QrzBook qrz;
    RacLibrary rac;
    ExternalSearch external;
};

TEST_F(CallbookChainTest, SourcesAnswerInTheirOrderEachFillingWhatTheOnesBeforeLeftBlank) {
    AddRow({0, "UA3AAA", "Ivan", "", "book note", "UA3MGR", "", "", "", true});
    qrz.line = "UA3AAA,Smith,x,John,a,b,c,d,e,Tula,z";
    external.answers = {"0,1,Fedor,Orel,KO85,5,OR,7,8,9,W3HNK,11", "0,1,Max,Kursk,KO91,5,KU,7,8,9,X,11"};
    const QString vfPath = db.Module().ProgramDir + "RAC.dbf";
    ASSERT_TRUE(WriteDbfFile(vfPath,
                             {{"Call_", 10},
                              {"Gor_", 25},
                              {"Im_", 17},
                              {"Fam_", 17},
                              {"QSLMng_", 10},
                              {"DA_", 10},
                              {"QTHLoc_", 6},
                              {"URL_", 50},
                              {"EMail_", 50}},
                             {{"UA3AAA", "Vyazma", "Oleg", "", "", "", "KO64", "http://ua3aaa.ru", "a@b.ru"}},
                             "windows-1251"));
    Switch("Find_QRZ", true);
    Switch("Find_RAC", true);
    Switch("RAC_CD_Drive", "/media/cd");
    Switch("vf-softRAC", true);
    Switch("vf-softRACPath", vfPath);
    QSignalSpy checked(&chain, &CallbookChain::LocalCallbookChecked);

    TFindCallbook typed;
    typed.Note = "typed by the operator";
    TFindCallbook first = Ask("ua3aaa", typed);
    // Local book: name and manager, its note replaces; QRZ: the QTH (name taken);
    // outside databases: the first answer wins the locator and state; the VF-Soft
    // table only opens on this first call.
    EXPECT_EQ(first.Name, "Ivan");
    EXPECT_EQ(first.QSLVia, "UA3MGR");
    EXPECT_EQ(first.QTH, "Tula");
    EXPECT_EQ(first.Grid, "KO85");
    EXPECT_EQ(first.State, "OR");
    EXPECT_EQ(first.Note, "book note");
    EXPECT_EQ(qrz.asked, QStringList{"ua3aaa"});
    EXPECT_TRUE(rac.asked.isEmpty()); // name and QTH were both there by then
    EXPECT_EQ(external.asked, QStringList{"ua3aaa"});
    ASSERT_EQ(checked.size(), 1);
    EXPECT_TRUE(checked.at(0).at(0).toBool());

    // The VF-Soft table now answers: exactly, letter case included, and its note replaces.
    const TFindCallbook second = Ask("UA3AAA");
    EXPECT_EQ(second.Note, "http://ua3aaa.ru a@b.ru");
    EXPECT_EQ(Ask("ua3aaa").Note, "book note");
}

TEST_F(CallbookChainTest, SwitchesAndTheCdSkipRuleKeepSourcesSilent) {
    AddRow({0, "K1ABC", "John", "", "", "", "", "", "", false});
    rac.reply = QByteArray("K1ABC\r\nJim Brown,x,Boston,y");
    Switch("Find_RAC", true);
    // The CD-ROMs are asked while a name or a QTH is missing; blanks count as filled for the RAC CD.
    TFindCallbook withBlankQth;
    withBlankQth.QTH = " ";
    const TFindCallbook answer = Ask("K1ABC", withBlankQth);
    EXPECT_EQ(answer.Name, "John");
    EXPECT_TRUE(rac.asked.isEmpty());
    EXPECT_EQ(Ask("K1ABC").QTH, "Boston");
    EXPECT_EQ(rac.asked, QStringList{"E:\\K1ABC"});

    // A call too long for the RAC CD's buffer is not asked; QRZ stays off by default.
    rac.asked.clear();
    Ask("UA3AAA/P");
    EXPECT_TRUE(rac.asked.isEmpty());
    EXPECT_TRUE(qrz.asked.isEmpty());

    // "Internal reference books" off: the local call book is not read.
    Switch("Internalreferencebooks2_Checked", false);
    EXPECT_EQ(Ask("K1ABC").Name, "Jim");
    Switch("cbExtCallbook", false);
    external.asked.clear();
    Ask("K1ABC");
    EXPECT_TRUE(external.asked.isEmpty());
}

// The table in its Paradox form, as the setting's default file name has it: a
// Russian table that declares DOS Cyrillic is read in it.
TEST_F(CallbookChainTest, TheVfSoftTableInItsParadoxFormAnswersFromTheSecondLookUp) {
    const QString vfPath = db.Module().ProgramDir + "RAC.DB";
    ASSERT_TRUE(WriteParadoxFile(vfPath,
                                 {{"Call_", 10},
                                  {"Fam_", 17},
                                  {"Im_", 17},
                                  {"Gor_", 25},
                                  {"DA_", 10},
                                  {"QTHLoc_", 6},
                                  {"QSLMng_", 10},
                                  {"URL_", 50},
                                  {"EMail_", 50}},
                                 {{"RA3XYZ", QString::fromUtf8("Петров"), "", QString::fromUtf8("Вязьма"),
                                   QString::fromUtf8("СМ"), "KO64", "UA3MGR", "", "ra3xyz@mail.ru"},
                                  {"RA3XYZ", "Second", "Row", "", "", "", "", "", ""}},
                                 "IBM866", 866));
    Switch("vf-softRAC", true);
    Switch("vf-softRACPath", vfPath);
    TFindCallbook typed;
    typed.Note = "typed";
    EXPECT_EQ(Fields(Ask("RA3XYZ", typed)), Fields(typed)); // the first look-up only opens the table

    // The first name is blank: the last name stands in; the first row of a call answers.
    const TFindCallbook found = Ask("RA3XYZ", typed);
    EXPECT_EQ(found.Name, QString::fromUtf8("Петров"));
    EXPECT_EQ(found.QTH, QString::fromUtf8("Вязьма"));
    EXPECT_EQ(found.State, QString::fromUtf8("СМ"));
    EXPECT_EQ(found.Grid, "KO64");
    EXPECT_EQ(found.QSLVia, "UA3MGR");
    EXPECT_EQ(found.Note, " ra3xyz@mail.ru");
    EXPECT_EQ(Ask("ra3xyz").Name, "");
    EXPECT_TRUE(storage.ReadValue(kMainWindow, "vf-softRAC", false).toBool());
}

TEST_F(CallbookChainTest, AMissingOrUnreadableVfSoftTableSwitchesItselfOff) {
    const QString folder = db.Module().ProgramDir;
    ASSERT_TRUE(WriteParadoxFile(folder + "looped.DB", {{"Call_", 10}}, {{"UA3AAA"}}, "IBM866", 866));
    QFile looped(folder + "looped.DB");
    ASSERT_TRUE(looped.open(QIODevice::ReadWrite));
    const QByteArray head = looped.read(4);
    // Its only data block names itself as the next: a loop of blocks.
    ASSERT_TRUE(looped.seek(qFromLittleEndian<quint16>(head.constData() + 2)));
    looped.write(QByteArray("\x01\x00", 2));
    looped.close();
    QFile neither(folder + "neither.DB");
    ASSERT_TRUE(neither.open(QIODevice::WriteOnly));
    neither.write(QByteArray(300, '\x02'));
    neither.close();
    ASSERT_TRUE(WriteDbfFile(folder + "nocall.dbf", {{"CALL", 10}}, {{"UA3AAA"}}, "windows-1251"));

    for (const char* file : {"missing.DB", "looped.DB", "neither.DB", "nocall.dbf"}) {
        SCOPED_TRACE(file);
        Switch("vf-softRAC", true);
        Switch("vf-softRACPath", folder + file);
        Ask("UA3AAA");
        EXPECT_FALSE(storage.ReadValue(kMainWindow, "vf-softRAC", true).toBool());
    }
}

TEST_F(CallbookChainTest, CallsWithQuotesOrWildcardsAreOnlyValuesAndFindNothing) {
    AddRow({0, "UA3AAA", "Ivan", "Tula", "", "", "", "", "", false});
    for (const QString call : {"UA3%", "%", "UA3AA_", "' OR '1'='1", "UA3AAA'", "UA3AAA\"--"}) {
        const TFindCallbook answer = Ask(call);
        EXPECT_EQ(answer.Name, "") << call.toStdString();
    }
    EXPECT_EQ(Ask("Ua3aaa").QTH, "Tula");
    EXPECT_EQ(LocalCallbook(db.Module().WorkConnection()).Count(), 1);
}

} // namespace
