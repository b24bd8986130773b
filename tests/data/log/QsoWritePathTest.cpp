/*
 * Drives LogTableWriter against a real log table and reads the rows back, checking what inserts,
 * updates, bulk inserts and deletes store, refuse and announce. The fixture opens a TAdm, lists
 * one log in Aconfig, creates its table and loads two user lists; a writer built on kLog depends
 * on that listing. Contact() gives the tests a baseline record to alter, and Write() sends it
 * through a chosen path, so one table of cases covers three paths. Writers taken from TAdm also
 * raise row signals, and the current log's writer keeps counts and flags, which a directly
 * constructed writer does not. The trace test opens a TAdm of its own.
 */
#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "data/log/ContestSerialNumber.h"
#include "data/log/LanClientLink.h"
#include "data/log/LogTableCursor.h"
#include "data/log/LogTableWriter.h"
#include "data/log/QsoRecordColumns.h"
#include "data/log/UserLists.h"
#include "data/schema/DatabaseSchema.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The SQL text in Rows() and in several tests repeats this name literally, so a new name here has
// to be carried into those strings too.
const QString kLog = QStringLiteral("Log_20240101120000");

// Leaves the derived fields, such as WPX, ShortNote, USERS and DigiBand, at their defaults, so a
// value found there after a read was put there by the writer or by the test itself.
QsoRecord Contact(const QString& call) {
    QsoRecord qso;
    qso.CallSign = call;
    qso.QSODate = QDate(2024, 5, 1);
    qso.QSOTime = QStringLiteral("12:00");
    qso.QSOBand = QStringLiteral("14.025");
    qso.QSOMode = QStringLiteral("CW");
    qso.QSOReportSent = QStringLiteral("599");
    qso.QSOReportRecived = QStringLiteral("579");
    qso.QSLSentAdv = QStringLiteral("F");
    return qso;
}

// An open data module with one listed log, and LoTW and eQSL user lists.
class WritePathTest : public ::testing::Test {
protected:
    // The order counts: the databases must be open before Aconfig can take a row, and the log must
    // be listed before a test builds a writer, because LogTableWriter refuses a table outside that
    // list.
    void SetUp() override {
        SetAdm(&adm);
        ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
        logs().Exec("INSERT INTO Aconfig (LogName, LogFileName, LogSet) VALUES ('Home', :t, 'Set')",
                    {{"t", kLog}});
        adm.CreateLogTable(kLog, "Set");
        // The two lists overlap on purpose: K1ABC is in both, W1AW in LoTW alone and JA1XYZ in
        // eQSL alone, which gives the USERS values "LE", "L" and "E" expected below.
        ASSERT_TRUE(LoadLotwUserList(WriteFile("Download/LoTW_Data.txt", "K1ABC\nW1AW\n")));
        ASSERT_TRUE(LoadEqslUserList(WriteFile("Download/AGMemberList.txt", "JA1XYZ\nK1ABC\n")));
    }
    // Runs while adm still exists, so the global pointer is cleared before the module it refers to
    // is destroyed.
    void TearDown() override { SetAdm(nullptr); }

    // Creates the folder first, since QFile::open does not make missing directories. The file is
    // closed when the local QFile goes out of scope, so the content is on disk before the caller
    // loads the returned path.
    QString WriteFile(const QString& name, const QByteArray& content) const {
        const QString path = home.Home() + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }
    const SqlExecutor& logs() const { return adm.LogWorkQuery(); }
    qint64 Rows() const { return logs().Scalar("SELECT count(*) FROM \"Log_20240101120000\"").toLongLong(); }

    // Declared before adm, so it is built first and destroyed last, and the environment is there
    // for the whole life of the module.
    TestEnvironment home;
    TAdm adm{{"vornik"}};
};

enum class WritePath { Insert, Update, InsertMany };

const char* Name(WritePath path) {
    switch (path) {
    case WritePath::Insert:
        return "Insert";
    case WritePath::Update:
        return "Update";
    case WritePath::InsertMany:
        return "InsertMany";
    }
    return "";
}

// Writes qso through one write path and returns its key.
qint64 Write(LogTableWriter& writer, WritePath path, QsoRecord qso) {
    switch (path) {
    case WritePath::Insert:
        return writer.Insert(qso);
    case WritePath::Update: {
        // Update needs an existing row, so another contact is stored first and qso takes over its
        // key. Values of OH2BH that the update failed to replace would show up in the caller's
        // checks.
        QsoRecord earlier = Contact(QStringLiteral("OH2BH"));
        qso.UnUsedIndex = writer.Insert(earlier);
        writer.Update(qso);
        return qso.UnUsedIndex;
    }
    case WritePath::InsertMany: {
        // The record goes second, behind a different contact, so a value carried over from the
        // previous row of the bulk would be noticed. InsertMany writes the new keys into the
        // vector's elements, which is why the key is read from rows[1] and not from qso.
        std::vector<QsoRecord> rows{Contact(QStringLiteral("OH2BH")), qso};
        writer.InsertMany(rows);
        return rows[1].UnUsedIndex;
    }
    }
    // Reached just for a value that is none of the enumerators.
    return 0;
}

} // namespace

TEST(QsoRecordColumns, NameEveryStoredColumnOfTheLogTableInOrder) {
    QStringList schema;
    for (const DatabaseSchema::Column& column : DatabaseSchema::QsoColumns())
        schema << column.Name;
    schema.removeFirst(); // the key
    QStringList visited;
    // ForEach needs a record to walk over; its values are ignored here and just the column names
    // are gathered.
    QsoRecord probe;
    QsoRecordColumns::ForEach(probe,
                              [&visited](const char* name, auto&) { visited << QString::fromLatin1(name); });
    // Compares order as well as names, so a column added to the schema or to ForEach has to be
    // added to the other at the same position, and Count raised with it.
    EXPECT_EQ(visited, schema);
    EXPECT_EQ(visited.size(), QsoRecordColumns::Count);
}

TEST_F(WritePathTest, EveryWritePathStoresTheDerivedColumns) {
    // One scenario: enter changes the baseline contact before it is written, and expect checks the
    // record read back from the table, not the one passed in.
    struct Case {
        const char* what;
        std::function<void(QsoRecord&)> enter;
        std::function<void(const QsoRecord&)> expect;
    };
    // Each case runs through all three write paths. The long note shows the fitting of ShortNote:
    // 45 characters are entered and the first 30 are stored.
    const Case cases[] = {
        {"blank inside the call", [](QsoRecord& q) { q.CallSign = "DL1 ABC /P"; },
         [](const QsoRecord& s) {
             // Blanks are removed from inside the call as well, so "DL1 ABC /P" is stored as
             // "DL1ABC/P". Call then drops the "/P", and WPX keeps the prefix "DL1".
             EXPECT_EQ(s.CallSign, "DL1ABC/P");
             EXPECT_EQ(s.Call, "DL1ABC");
             EXPECT_EQ(s.WPX, "DL1");
         }},
        {"two-line note", [](QsoRecord& q) { q.QSOAddInfo = "QSL via bureau\r\nsked 7 MHz"; },
         [](const QsoRecord& s) {
             EXPECT_EQ(s.QSOAddInfo, "QSL via bureau\r\nsked 7 MHz");
             // The carriage return and the line feed each become one blank, hence the two spaces,
             // while QSOAddInfo above keeps its line break.
             EXPECT_EQ(s.ShortNote, "QSL via bureau  sked 7 MHz");
         }},
        {"long note fitted", [](QsoRecord& q) { q.QSOAddInfo = QString(45, 'x'); },
         [](const QsoRecord& s) { EXPECT_EQ(s.ShortNote, QString(30, 'x')); }},
        {"empty band keeps DigiBand",
         [](QsoRecord& q) {
             // With no band text there is nothing to derive DigiBand from, so the 7 entered must
             // survive instead of being reset to 0.
             q.QSOBand.clear();
             q.DigiBand = 7;
         },
         [](const QsoRecord& s) { EXPECT_EQ(s.DigiBand, 7.0); }},
        {"band that is no frequency keeps DigiBand",
         [](QsoRecord& q) {
             // Text that is not a number counts like a missing band: the entered 21 stays.
             q.QSOBand = "abc";
             q.DigiBand = 21;
         },
         [](const QsoRecord& s) { EXPECT_EQ(s.DigiBand, 21.0); }},
        {"144.30 is the 144 band", [](QsoRecord& q) { q.QSOBand = "144.30"; },
         [](const QsoRecord& s) { EXPECT_EQ(s.DigiBand, 144.0); }},
        {"printed card is not sent",
         [](QsoRecord& q) {
             // QSLSentAdv decides and QSLSent follows: "P" turns the entered true into false, and
             // "T" in the next case turns false into true.
             q.QSLSentAdv = "P";
             q.QSLSent = true;
         },
         [](const QsoRecord& s) { EXPECT_FALSE(s.QSLSent); }},
        {"card sent",
         [](QsoRecord& q) {
             q.QSLSentAdv = "T";
             q.QSLSent = false;
         },
         [](const QsoRecord& s) { EXPECT_TRUE(s.QSLSent); }},
        {"LoTW and eQSL user", [](QsoRecord& q) { q.CallSign = "K1 ABC"; },
         [](const QsoRecord& s) { EXPECT_EQ(s.USERS, "LE"); }},
        {"LoTW user only", [](QsoRecord& q) { q.CallSign = "W1AW"; },
         [](const QsoRecord& s) { EXPECT_EQ(s.USERS, "L"); }},
        {"eQSL user only", [](QsoRecord& q) { q.CallSign = "JA1XYZ"; },
         [](const QsoRecord& s) { EXPECT_EQ(s.USERS, "E"); }},
        {"no service user", [](QsoRecord& q) { q.CallSign = "UA3ABC"; },
         [](const QsoRecord& s) { EXPECT_EQ(s.USERS, ""); }},
        {"apostrophes stored as typed",
         [](QsoRecord& q) {
             q.OMName = "O'Brien";
             // A quote followed by a semicolon and two dashes would end a literal and start a
             // comment if pasted into SQL text. It comes back unchanged because it is treated as a
             // plain value.
             q.OMQTH = "Val d'Isère'; --";
         },
         [](const QsoRecord& s) {
             EXPECT_EQ(s.OMName, "O'Brien");
             EXPECT_EQ(s.OMQTH, QString::fromUtf8("Val d'Isère'; --"));
         }},
    };
    for (WritePath path : {WritePath::Insert, WritePath::Update, WritePath::InsertMany}) {
        // The table is not emptied between cases or paths; each check reads its row by key, so
        // earlier rows do not disturb it.
        LogTableWriter writer(logs(), kLog);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(Name(path)) + ": " + c.what);
            QsoRecord qso = Contact("DL1ABC");
            c.enter(qso);
            // Write() takes the record by value, so the local qso never receives the key or the
            // derived fields, and the checks have to rest on the stored row.
            const std::optional<QsoRecord> stored = writer.Read(Write(writer, path, qso));
            ASSERT_TRUE(stored.has_value());
            c.expect(*stored);
        }
    }
}

TEST_F(WritePathTest, TooLongTextIsRefusedNamingTheColumnAndNothingIsWritten) {
    LogTableWriter writer(logs(), kLog);
    QsoRecord earlier = Contact("OH2BH");
    // This row serves as the target of the refused update and must still be OH2BH at the end.
    const qint64 key = writer.Insert(earlier);

    QsoRecord tooLong = Contact("DL1ABC");
    tooLong.OMName = QString(21, 'N'); // 20 characters fit
    for (WritePath path : {WritePath::Insert, WritePath::Update, WritePath::InsertMany}) {
        SCOPED_TRACE(Name(path));
        const qint64 before = Rows();
        try {
            // A fresh copy for each path, so a key or derived value set during one attempt cannot
            // reach the next.
            QsoRecord qso = tooLong;
            if (path == WritePath::Update) {
                qso.UnUsedIndex = key;
                writer.Update(qso);
            } else if (path == WritePath::Insert) {
                writer.Insert(qso);
            } else {
                // The bad record stands between two good ones: W1AW comes before it and must not
                // remain in the table when the bulk fails.
                std::vector<QsoRecord> rows{Contact("W1AW"), qso, Contact("K1ABC")};
                writer.InsertMany(rows);
            }
            // Reached when no exception was thrown. FAIL returns from the test at once, so the
            // remaining paths are not tried.
            FAIL() << "accepted";
        } catch (const DatabaseError& error) {
            // The message must carry the column name in double quotes, so the user can be told
            // which field to shorten.
            EXPECT_TRUE(error.Message().contains("\"OMName\"")) << error.Message().toStdString();
        }
        EXPECT_EQ(Rows(), before);
    }
    EXPECT_EQ(writer.Read(key)->CallSign, "OH2BH");

    // Exactly the width is fine, and a call is measured without its blanks.
    QsoRecord fits = Contact("DL1ABC");
    fits.OMName = QString(20, 'N');
    // 22 characters as typed but 20 once the blanks are dropped, so the width check has to come
    // after the call is cleaned.
    fits.CallSign = QString(20, 'K') + "  ";
    EXPECT_NO_THROW(writer.Insert(fits));
}

TEST_F(WritePathTest, CyrillicNameIsFoundIgnoringCase) {
    LogTableWriter writer(logs(), kLog);
    QsoRecord qso = Contact("UA3ABC");
    qso.OMName = QString::fromUtf8("Пётр");
    qso.OMQTH = QString::fromUtf8("Ёлкино");
    writer.Insert(qso);
    // SQLite's built-in NOCASE folds ASCII letters only, so the query names the NOCASEU collation.
    // The search text has the case of each letter swapped, including Ё, and the result must still
    // be the spelling that was stored.
    EXPECT_EQ(logs()
                  .Scalar("SELECT OMName FROM \"Log_20240101120000\" WHERE OMName = :n COLLATE NOCASEU "
                          "AND OMQTH = :q COLLATE NOCASEU",
                          {{"n", QString::fromUtf8("пЁТР")}, {"q", QString::fromUtf8("ёЛКИНО")}})
                  .toString(),
              QString::fromUtf8("Пётр"));
}

TEST_F(WritePathTest, EveryFieldComesBackAsWrittenInItsStoredForm) {
    QsoRecord qso;
    int n = 0;
    // Gives each field a value that depends on its position, so two swapped columns are likely to
    // show up in the comparison. The 12th field, for instance, would get "2" as text, 2000-01-13
    // as a date or 12.5 as a double. Text is one digit long to stay within narrow columns.
    QsoRecordColumns::ForEach(qso, [&n](const char*, auto& field) {
        ++n;
        using Field = std::remove_cvref_t<decltype(field)>;
        // The branches are chosen at compile time because each assigns a type that other fields
        // may not accept.
        if constexpr (std::is_same_v<Field, QString>)
            field = QString::number(n % 10);
        else if constexpr (std::is_same_v<Field, QDate>)
            field = QDate(2000, 1, 1).addDays(n);
        else if constexpr (std::is_same_v<Field, bool>)
            field = true;
        else if constexpr (std::is_same_v<Field, double>)
            field = n + 0.5;
        else
            field = n;
    });
    // These inputs feed derived columns, so they need meaningful values: "7.010" must replace the
    // numbered DigiBand with 7.0, and "T" agrees with the true already put in QSLSent.
    qso.CallSign = "DL1ABC";
    qso.QSOBand = "7.010";
    qso.QSLSentAdv = "T";
    qso.QSOAddInfo = "note";
    LogTableWriter writer(logs(), kLog);
    // Insert changes its argument, filling in the key and the derived fields. The comparison with
    // the stored row therefore uses this copy, while qso keeps the values as entered.
    QsoRecord written = qso;
    const qint64 key = writer.Insert(written);
    EXPECT_EQ(written.UnUsedIndex, key);
    EXPECT_EQ(written.DigiBand, 7.0);
    EXPECT_EQ(*writer.Read(key), written);

    // Yes/No as -1, dates as ISO text, empty texts as null.
    written.QSLRec = false;
    written.State.clear();
    writer.Update(written);
    // Plain SQL instead of Read(), because Read() converts the values back and would hide the form
    // they are stored in.
    QSqlQuery raw = logs().Query("SELECT QSLSent, QSLRec, QSODate, State IS NULL, typeof(DigiBand) "
                                 "FROM \"Log_20240101120000\" WHERE UnUsedIndex = :k",
                                 {{"k", key}});
    ASSERT_TRUE(raw.next());
    EXPECT_EQ(raw.value(0).toInt(), -1);
    EXPECT_EQ(raw.value(1).toInt(), 0);
    EXPECT_EQ(raw.value(2).toString(), qso.QSODate.toString(Qt::ISODate));
    EXPECT_EQ(raw.value(3).toInt(), 1);
    // DigiBand is 7.0 here; a whole number must still be stored as a floating-point value and not
    // as an integer.
    EXPECT_EQ(raw.value(4).toString(), "real");
}

TEST_F(WritePathTest, AWalkOverTheLogGivesEveryRowAsWritten) {
    // Each row's texts follow longer, shorter, Cyrillic and missing ones: the
    // record the walk fills row after row keeps nothing of the row before.
    const struct {
        const char* Name;
        const char* Qth;
        const char* Note;
    } rows[] = {
        {"Alexander", "Saint Petersburg", "Long note\r\nsecond line"},
        {"Al", "Pskov", nullptr},
        {"Пётр", "Москва", "Первая связь"},
        {nullptr, "Kiev", "ok"},
        {"Bob", nullptr, nullptr},
        {"Jürgen", "Omsk", "ok"},
    };
    LogTableWriter writer(logs(), kLog);
    std::vector<QsoRecord> written;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        QsoRecord qso = Contact(QStringLiteral("DL%1ABC").arg(i));
        // Dates rise together with the keys, so ordering by either gives the same sequence and the
        // two vectors can be compared element by element.
        qso.QSODate = QDate(2024, 1, 1).addDays(int(i));
        // fromUtf8 turns a null pointer into a null QString, which is how the missing texts of the
        // table above enter the record.
        qso.OMName = QString::fromUtf8(rows[i].Name);
        qso.OMQTH = QString::fromUtf8(rows[i].Qth);
        qso.QSOAddInfo = QString::fromUtf8(rows[i].Note);
        writer.Insert(qso);
        // Copied after Insert, so the expected record includes its key and derived fields.
        written.push_back(qso);
    }
    LogTableCursor cursor(logs(), kLog);
    EXPECT_EQ(cursor.Count(), qint64(written.size()));
    std::vector<QsoRecord> walked;
    // Declared outside the loop on purpose: the cursor refills this same object, and a text left
    // from a longer or filled row would spoil the next copy.
    QsoRecord qso;
    while (cursor.Next(qso))
        walked.push_back(qso);
    EXPECT_EQ(walked, written);
}

TEST_F(WritePathTest, BulkInsertIsAllOrNoneAlsoInsideTheCallersTransaction) {
    LogTableWriter writer(logs(), kLog);
    std::vector<QsoRecord> rows{Contact("W1AW"), Contact("K1ABC"), Contact("JA1XYZ")};
    writer.InsertMany(rows);
    EXPECT_EQ(Rows(), 3);
    // Keys are handed back in the order of the vector, so each element can be matched with its
    // row.
    EXPECT_LT(rows[0].UnUsedIndex, rows[1].UnUsedIndex);
    EXPECT_EQ(writer.Read(rows[2].UnUsedIndex)->CallSign, "JA1XYZ");

    std::vector<QsoRecord> bad{Contact("OH2BH"), Contact("DL1ABC")};
    bad[1].Grid = "KO85TRXX00"; // wider than the column
    {
        // The bulk runs inside a transaction that is already open, so its failure has to undo its
        // own rows while leaving the caller's insert ready to commit.
        SqlTransaction transaction(logs());
        QsoRecord before = Contact("UA3ABC");
        writer.Insert(before);
        EXPECT_THROW(writer.InsertMany(bad), DatabaseError);
        EXPECT_EQ(bad[0].UnUsedIndex, 0); // no key handed out
        transaction.Commit();
    }
    // Three rows from the first bulk plus UA3ABC make four.
    EXPECT_EQ(Rows(), 4); // the caller's own row, none of the failed bulk
}

TEST_F(WritePathTest, WriterRefusesTablesOutsideTheLogListAndMissingRows) {
    // Aconfig is an existing table but no log; the name in the next check has the form of a log
    // name but is not listed. Both are refused when the writer is constructed.
    EXPECT_THROW(LogTableWriter(logs(), "Aconfig"), DatabaseError);
    EXPECT_THROW(LogTableWriter(logs(), "Log_20990101000000"), DatabaseError);
    LogTableWriter writer(logs(), kLog);
    QsoRecord ghost = Contact("W1AW");
    ghost.UnUsedIndex = 999;
    EXPECT_THROW(writer.Update(ghost), DatabaseError);
    EXPECT_THROW(writer.Delete(999), DatabaseError);
    // A missing row is an ordinary answer for Read, given as an empty optional, whereas Update and
    // Delete throw.
    EXPECT_FALSE(writer.Read(999).has_value());
}

namespace {

// Counts the call before it may throw, so renewals shows that an update was attempted even when it
// failed.
struct ContestStub : ContestSerialNumber {
    int renewals = 0;
    bool fail = false;
    void UpdateSerialNumber() override {
        ++renewals;
        if (fail)
            throw std::runtime_error("contest window gone");
    }
};

// Throws before recording, so sent holds the messages that went through and not the failed
// attempts.
struct LanStub : LanClientLink {
    bool connected = true;
    bool fail = false;
    QList<QStringList> sent;
    bool IsLanConnected() const override { return connected; }
    void SendLines(const QStringList& lines) override {
        if (fail)
            throw std::runtime_error("connection lost");
        sent << lines;
    }
};

} // namespace

TEST_F(WritePathTest, CurrentLogBookkeepingAfterPostAndAroundDelete) {
    ContestStub contest;
    LanStub lan;
    adm.ContestWindow = &contest;
    adm.LanClient = &lan;
    adm.CurrentLog.LogName = "Home";
    // The trailing blanks check that a padded file name still leads to the same table.
    adm.CurrentLog.LogFileName = kLog + "  ";
    adm.CallStatusCache << "W1AW14CW=1";
    contest.fail = true; // its errors never undo the save

    QsoRecord before = Contact("OH2BH");
    LogTableWriter(logs(), kLog).Insert(before); // a plain writer keeps no books
    EXPECT_EQ(adm.LogRecordCount, 0);
    // Opening counts the rows already in the table, so the contact saved by the plain writer is
    // included from here on.
    adm.LogTableAfterOpen();
    EXPECT_EQ(adm.LogRecordCount, 1);

    LogTableWriter writer = adm.CurrentLogWriter();
    QsoRecord first = Contact("W1AW");
    QsoRecord second = Contact("K1ABC");
    writer.Insert(first);
    writer.Insert(second);
    EXPECT_TRUE(adm.LogModified);
    EXPECT_EQ(adm.LogRecordCount, 3);
    // One renewal for each insert, although the stub throws each time and the rows are kept.
    EXPECT_EQ(contest.renewals, 2);
    // Cleared so that the next check proves the update itself sets the flag; the same is done
    // before the delete.
    adm.LogModified = false;
    second.OMName = "Bob";
    writer.Update(second);
    EXPECT_TRUE(adm.LogModified);
    // An update renews the serial number and marks the log as modified but leaves the count alone.
    EXPECT_EQ(adm.LogRecordCount, 3);
    EXPECT_EQ(contest.renewals, 3);

    adm.LogModified = false;
    writer.Delete(first.UnUsedIndex);
    EXPECT_TRUE(adm.LogModified);
    EXPECT_EQ(adm.LogRecordCount, 2);
    EXPECT_EQ(contest.renewals, 4);
    EXPECT_TRUE(adm.CallStatusCache.isEmpty());
    ASSERT_EQ(lan.sent.size(), 1);
    // The message identifies the contact by its values and not by its key. The log name is in
    // capitals, and DigiBand is 14, derived from the band text "14.025".
    EXPECT_EQ(lan.sent[0], QStringList{"delete,LogName=HOME,CallSign=W1AW,QSODate=2024-05-01,"
                                       "QSOTime=12:00,QSOMode=CW,DigiBand=14"});

    // A failed LAN message cancels the delete; without a connection none is sent.
    lan.fail = true;
    EXPECT_ANY_THROW(writer.Delete(second.UnUsedIndex));
    EXPECT_TRUE(writer.Read(second.UnUsedIndex).has_value());
    // lan.fail is still set, so this delete can succeed only if SendLines is not called at all.
    lan.connected = false;
    writer.Delete(second.UnUsedIndex);
    EXPECT_EQ(adm.LogRecordCount, 1);
    EXPECT_EQ(lan.sent.size(), 1);
    EXPECT_EQ(writer.RecordCount(), adm.LogRecordCount);

    adm.LogTableAfterClose();
    EXPECT_EQ(adm.LogRecordCount, 0);
}

// What a writer with events announces: every row inserted (one by one or
// in bulk), updated with what it was before, and deleted; a plain writer
// announces nothing, and another log's writer keeps the open log's books alone.
TEST_F(WritePathTest, WrittenRowsAreAnnouncedWithWhatTheyWere) {
    struct Announced {
        QString table;
        QString before;
        QString after;
    };
    QList<Announced> announced;
    QObject::connect(&adm, &TAdm::LogRowChanged,
                     [&announced](const QString& table, const std::optional<QsoRecord>& before,
                                  const std::optional<QsoRecord>& after) {
                         // A dash stands for the side that does not exist: an insert has no
                         // before, a delete has no after.
                         announced.append({table, before ? before->CallSign + "/" + before->QSOMode : "-",
                                           after ? after->CallSign + "/" + after->QSOMode : "-"});
                     });
    adm.CurrentLog.LogFileName = kLog + "  ";

    QsoRecord plain = Contact("OH2BH");
    LogTableWriter(logs(), kLog).Insert(plain);
    EXPECT_TRUE(announced.isEmpty());

    LogTableWriter writer = adm.CurrentLogWriter();
    QsoRecord first = Contact("W1AW");
    writer.Insert(first);
    std::vector<QsoRecord> bulk{Contact("K1ABC"), Contact("JA1XYZ")};
    writer.InsertMany(bulk);
    // The record already says SSB when Update is called, so the "W1AW/CW" announced as its earlier
    // state has to come from the stored row.
    first.QSOMode = "SSB";
    writer.Update(first);
    writer.Delete(bulk[0].UnUsedIndex);
    // LogTableAfterOpen was not called, so the count began at 0: one insert, two from the bulk,
    // less one delete gives 2. The table itself holds three rows, since the plain writer's OH2BH
    // was not counted.
    EXPECT_EQ(adm.LogRecordCount, 2);

    const QString other = "Log_20240202120000";
    logs().Exec("INSERT INTO Aconfig (LogName, LogFileName, LogSet) VALUES ('Other', :t, 'Set')",
                {{"t", other}});
    adm.CreateLogTable(other, "Set");
    // This writer announces its rows under its own table name but does not touch LogRecordCount,
    // which is checked to be 2 again after its three writes.
    LogTableWriter otherWriter = adm.LogWriter(other);
    QsoRecord copy = Contact("DL1ABC");
    otherWriter.Insert(copy);
    copy.QSOMode = "FT8";
    otherWriter.Update(copy);
    otherWriter.Delete(copy.UnUsedIndex);
    EXPECT_EQ(adm.LogRecordCount, 2);
    EXPECT_THROW(adm.LogWriter("Log_20990101000000"), DatabaseError);

    const QList<std::tuple<QString, QString, QString>> expected = {
        {kLog, "-", "W1AW/CW"},
        {kLog, "-", "K1ABC/CW"},
        {kLog, "-", "JA1XYZ/CW"},
        {kLog, "W1AW/CW", "W1AW/SSB"},
        {kLog, "K1ABC/CW", "-"},
        {other, "-", "DL1ABC/CW"},
        {other, "DL1ABC/CW", "DL1ABC/FT8"},
        {other, "DL1ABC/FT8", "-"},
    };
    // Stops the test on a size mismatch, so the loop cannot index past the end of the shorter
    // list.
    ASSERT_EQ(announced.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(announced[i].table, std::get<0>(expected[i])) << i;
        EXPECT_EQ(announced[i].before, std::get<1>(expected[i])) << i;
        EXPECT_EQ(announced[i].after, std::get<2>(expected[i])) << i;
    }
}

TEST(WritePathTrace, DeveloperModeTraceShowsEachWriteWithItsValues) {
    TestEnvironment home;
    // Does not use the fixture because the module needs the extra "/wp" argument, which the
    // fixture's TAdm is built without.
    TAdm adm({"vornik", "/wp"});
    ASSERT_TRUE(adm.OpenDatabases("admin", ""));
    adm.LogWorkQuery().Exec("INSERT INTO Aconfig (LogName, LogFileName) VALUES ('Home', :t)", {{"t", kLog}});
    adm.CreateLogTable(kLog, "Set");
    QStringList trace;
    // Connected after the log was listed and created, so those statements are not in the collected
    // lines.
    QObject::connect(&adm, &TAdm::TraceWritten, [&trace](const QString& line) { trace << line; });

    LogTableWriter writer(adm.LogWorkQuery(), kLog);
    QsoRecord qso = Contact("W1AW");
    writer.Insert(qso);
    std::vector<QsoRecord> rows{Contact("K1ABC")};
    writer.InsertMany(rows);

    const QString all = trace.join('\n');
    // One statement from Insert and one from the bulk of a single row.
    EXPECT_EQ(trace.filter("INSERT INTO \"Log_20240101120000\"").size(), 2);
    EXPECT_TRUE(all.contains("CallSign = W1AW")) << all.toStdString();
    EXPECT_TRUE(all.contains("CallSign = K1ABC"));
    EXPECT_TRUE(all.contains("QSODate = 2024-05-01"));
    EXPECT_EQ(trace.filter("Execute time:").size(), trace.filter("...............").size());
}
