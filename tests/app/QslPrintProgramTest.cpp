// "QSL Print" and its windows in the running program: the queue files a label
// program prints, the marks of the printed contacts as another SQLite client
// reads them, the contacts that stay queued, the setup, the queue editor and
// the card picture.
#include "FileBytes.h"
#include "ProgramFixture.h"
#include "app/QslPrintCommands.h"
#include "core/QsoRecord.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/qsl/QslLabelPrinter.h"
#include "logbook/qsl/QslPrintQueueLine.h"
#include "logbook/qsl/TfmManager.h"
#include "logbook/qsl/TfmQSLEdit.h"
#include "logbook/qsl/TfmQSLPrintSetup.h"
#include "logbook/qsl/TfmQSL_jpg.h"
#include "widgets/FormStorage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// The day that the program takes as today in these tests; it comes back as the sent date
// 2024-05-01 in the marks.
const QDate kToday(2024, 5, 1);

// Runs the program with a fixed date. The helpers follow the order of use: SetUpPrinting stores
// options, SaveQueued adds contacts, Print writes the queue files and MarksBySqlite3 reads what
// became of the contacts.
class QslPrintProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartProgram();
        ASSERT_TRUE(window_->LogModel().IsOpen());
        // Commands() reaches through program_, so the date can be replaced only after
        // StartProgram().
        Commands().Today = [] { return kToday; };
    }

    QslPrintCommands& Commands() { return *program_->QslPrint(); }
    // The path ends in a slash, so file names can be appended directly.
    QString Queue() const { return env_.Home() + QStringLiteral("PrintQueue/"); }

    // A queued contact of DL1ABC on day `day` of March 2024; `minute` keeps the lines apart.
    qint64 SaveQueued(int minute, const std::function<void(QsoRecord&)>& change = {}) {
        QsoRecord qso;
        qso.CallSign = QStringLiteral("DL1ABC");
        qso.QSODate = QDate(2024, 3, 1);
        // The minute is padded to two digits, so 5 gives 10:05. It must stay below 60 to be a
        // valid time.
        qso.QSOTime = QStringLiteral("10:%1").arg(minute, 2, 10, QLatin1Char('0'));
        qso.QSOBand = QStringLiteral("14.025");
        qso.QSOMode = QStringLiteral("CW");
        qso.QSOReportSent = QStringLiteral("599");
        qso.QSOReportRecived = QStringLiteral("579");
        qso.OMName = QStringLiteral("Hans");
        qso.OMQTH = QStringLiteral("Berlin");
        qso.MainPrefix = QStringLiteral("DL");
        qso.DXCCPrefix = QStringLiteral("DL");
        qso.Grid = QStringLiteral("JO62QM");
        // Q is the state that printing picks up; a contact saved with F is passed over.
        qso.QSLSentAdv = QStringLiteral("Q");
        // Odd minutes count as QSL received, so a run of consecutive minutes holds both kinds of
        // contact.
        qso.QSLRec = minute % 2 == 1;
        // The change runs last, so its values win over the defaults above. An empty std::function
        // throws when called, hence the test.
        if (change)
            change(qso);
        return SaveShown(qso);
    }

    // A failed ASSERT leaves only this helper, not the test that called it.
    void Print() {
        QAction* item = MenuItem("QSLPrint");
        ASSERT_NE(item, nullptr);
        item->trigger();
    }

    // The marks as another client of the log file reads them, in key order.
    QStringList MarksBySqlite3() const {
        // A separate process sees only what has been committed to the file, so marks held in the
        // program's memory or in an open transaction would not pass. The sqlite3 command must be
        // on the PATH.
        QProcess sqlite;
        // In SQL, joining text with NULL gives NULL. Without ifnull a contact with no sent date
        // would come out as an empty line and be dropped by the split below, instead of reading
        // F|0|.
        sqlite.start(QStringLiteral("sqlite3"),
                     {env_.Home() + QStringLiteral("db/logs.mdb"),
                      QStringLiteral("SELECT QSLSentAdv || '|' || QSLSent || '|' || ifnull(QSLSentDate, '') "
                                     "FROM \"%1\" ORDER BY UnUsedIndex")
                          .arg(adm_->CurrentLog.LogFileName)});
        EXPECT_TRUE(sqlite.waitForFinished(60000));
        EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
        return QString::fromUtf8(sqlite.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    // The handler stays in dialogs_.modal after this returns, so it holds its own copy of
    // `change`. A later dialog of another type would throw in the cast unless the test installs a
    // new handler first.
    void SetUpPrinting(const std::function<void(TfmQSLPrintSetup&)>& change) {
        dialogs_.modal = [change](QDialog& dialog) {
            auto& setup = dynamic_cast<TfmQSLPrintSetup&>(dialog);
            change(setup);
            setup.OkButton->click();
            // The result comes from the dialog after the click, so an OK that is refused is not
            // reported as accepted.
            return setup.result();
        };
        QAction* item = MenuItem("QSLprintsetup1");
        ASSERT_NE(item, nullptr);
        item->trigger();
    }
};

TEST_F(QslPrintProgramTest, TwentyOneQueuedContactsFillTwoFilesAndAreMarkedSent) {
    QList<qint64> keys;
    for (int minute = 0; minute < 21; ++minute)
        keys << SaveQueued(minute);
    // A contact in another state is not printed.
    SaveQueued(30, [](QsoRecord& qso) { qso.QSLSentAdv = QStringLiteral("F"); });

    Print();
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
    EXPECT_TRUE(dialogs_.warnings.isEmpty()) << dialogs_.warnings.join('\n').toStdString();
    // The name is built from the sending way, the prefix and the call. When the lines need another
    // file for the same call, a number is added: B_DL-DL1ABC, then B_DL-DL1ABC_1.
    EXPECT_EQ(QDir(Queue()).entryList(QDir::Files), QStringList({"B_DL-DL1ABC.qpq", "B_DL-DL1ABC_1.qpq"}));
    EXPECT_EQ(ReadAll(Queue() + "B_DL-DL1ABC.qpq"), ReadAll(VORNIK_TEST_DATA "/qsl/B_DL-DL1ABC.qpq"));
    EXPECT_EQ(ReadAll(Queue() + "B_DL-DL1ABC_1.qpq"), ReadAll(VORNIK_TEST_DATA "/qsl/B_DL-DL1ABC_1.qpq"));

    // A true QSLSent is stored as -1. The contact in state F was saved last, so it has the highest
    // key and closes the list with no date.
    QStringList expected(21, QStringLiteral("T|-1|2024-05-01"));
    expected << QStringLiteral("F|0|");
    EXPECT_EQ(MarksBySqlite3(), expected);
    // The grid shows the marks.
    const int column = window_->LogModel().ColumnOf(QStringLiteral("QSLSentAdv"));
    ASSERT_GE(column, 0);
    // The row is looked up by key, because the grid's order need not be the order of saving.
    EXPECT_EQ(window_->LogModel().index(window_->LogModel().RowOfKey(keys[0]), column).data().toString(),
              QStringLiteral("T"));

    // Nothing is queued any more: a second run writes nothing.
    Print();
    // Contacts still in state Q would be printed again here, changing this file or adding one with
    // the next number.
    EXPECT_EQ(ReadAll(Queue() + "B_DL-DL1ABC_1.qpq"), ReadAll(VORNIK_TEST_DATA "/qsl/B_DL-DL1ABC_1.qpq"));
    EXPECT_FALSE(QFile::exists(Queue() + "B_DL-DL1ABC_2.qpq"));
}

// The option is stored through the setup dialog before printing. Three contacts that would
// otherwise share a file then get the plain name, _1 and _2.
TEST_F(QslPrintProgramTest, OneLineModeFromTheSetupGivesEachContactItsOwnFile) {
    SetUpPrinting([](TfmQSLPrintSetup& setup) { setup.cboneline->setChecked(true); });
    for (int minute = 0; minute < 3; ++minute)
        SaveQueued(minute);
    Print();
    const QStringList files = QDir(Queue()).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList({"B_DL-DL1ABC.qpq", "B_DL-DL1ABC_1.qpq", "B_DL-DL1ABC_2.qpq"}));
    // Every line ends in CR LF, so one line end means exactly one contact in the file.
    for (const QString& file : files)
        EXPECT_EQ(ReadAll(Queue() + file).count("\r\n"), 1) << file.toStdString();
    EXPECT_EQ(MarksBySqlite3(), QStringList(3, QStringLiteral("T|-1|2024-05-01")));
}

// The semicolon separates fields, so one left inside a name would shift every field after it. CR
// and LF would likewise break the contact into two lines.
TEST_F(QslPrintProgramTest, SemicolonsAndLineBreaksInAnyFieldKeepTheLineAt33Fields) {
    SaveQueued(0, [](QsoRecord& qso) {
        qso.OMName = QStringLiteral("Hans; Otto");
        qso.OMQTH = QStringLiteral("Berlin;Mitte");
        qso.QSLInfo = QStringLiteral("via\r\nbureau");
        qso.QSL_SENT_VIA = QStringLiteral("D");
        qso.CallSign = QStringLiteral("DL1ABC/P");
    });
    Print();
    // The leading D comes from QSL_SENT_VIA. The slash of the call becomes a hyphen because it
    // would act as a path separator, while field 1 inside the file keeps DL1ABC/P.
    const QByteArray text = ReadAll(Queue() + "D_DL-DL1ABC-P.qpq");
    ASSERT_TRUE(text.endsWith("\r\n"));
    const QStringList lines = QString::fromUtf8(text).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    const QStringList fields = QslPrintQueueLine::Split(lines[0]);
    ASSERT_EQ(fields.size(), 33);
    EXPECT_EQ(fields[1], "DL1ABC/P");
    EXPECT_EQ(fields[14], "Hans, Otto");
    EXPECT_EQ(fields[15], "Berlin,Mitte");
    EXPECT_EQ(fields[16], "TNX for QSO and PSE QSL. 73!");
    // CR and LF are replaced one by one, which is why a single line break leaves two commas.
    EXPECT_EQ(fields[22], "via,,bureau");
}

// A contact is marked as sent only if its line was written. A failure leaves its state, sent flag
// and date as they were, so the next run picks it up again.
TEST_F(QslPrintProgramTest, ContactsThatCannotBePrintedStayQueuedAndAreListed) {
    // A file where the queue folder belongs: the folder cannot be made.
    WriteDataFile("PrintQueue", "not a folder");
    SaveQueued(0);
    SaveQueued(1);
    Print();
    EXPECT_EQ(MarksBySqlite3(), QStringList(2, QStringLiteral("Q|0|")));
    ASSERT_EQ(dialogs_.warnings.size(), 1);
    const QString listed = dialogs_.warnings[0];
    // The failures are gathered into one warning, with one message for each contact.
    EXPECT_EQ(listed.count("Cannot create "), 2) << listed.toStdString();
    EXPECT_TRUE(listed.contains("DL1ABC 2024-03-01 10:00") && listed.contains("DL1ABC 2024-03-01 10:01"))
        << listed.toStdString();

    // A band that gives no frequency keeps only that contact back.
    ASSERT_TRUE(QFile::remove(env_.Home() + "PrintQueue"));
    // Emptied so that index 0 below is the warning of the second run.
    dialogs_.warnings.clear();
    SaveQueued(2, [](QsoRecord& qso) { qso.QSOBand.clear(); });
    Print();
    // The two contacts held back earlier are printed now that the folder can be made; only the one
    // without a band stays at Q.
    EXPECT_EQ(MarksBySqlite3(), QStringList({"T|-1|2024-05-01", "T|-1|2024-05-01", "Q|0|"}));
    ASSERT_EQ(dialogs_.warnings.size(), 1);
    EXPECT_TRUE(dialogs_.warnings[0].contains("Error: Band = 0  \r\nQSO: \r\nDL1ABC 2024-03-01 10:02"))
        << dialogs_.warnings[0].toStdString();
}

TEST_F(QslPrintProgramTest, TheLabelProgramRunsOnEachWrittenFileWithoutAShell) {
    const QString out = env_.Home() + "printed/";
    // The folder must exist beforehand, since cp does not create a target directory.
    ASSERT_TRUE(QDir().mkpath(out));
    // Each file's path is one argument in place of the marker.
    SetUpPrinting([&](TfmQSLPrintSetup& setup) {
        setup.eLabelProgram->setText("cp");
        // The quotes keep the folder a single argument even if its path contains a space.
        setup.eLabelArguments->setText("<FILE> \"" + out + "\"");
    });
    SaveQueued(0);
    SaveQueued(1, [](QsoRecord& qso) { qso.CallSign = QStringLiteral("F5XYZ"); qso.MainPrefix = "F"; });
    // The spy is connected before printing starts. The test waits once and then expects both
    // copies, so Finished has to come after the last file.
    QSignalSpy finished(&Commands().LabelPrinter(), &QslLabelPrinter::Finished);
    Print();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList({"B_DL-DL1ABC.qpq", "B_F-F5XYZ.qpq"}));
    EXPECT_EQ(ReadAll(out + "B_F-F5XYZ.qpq"), ReadAll(Queue() + "B_F-F5XYZ.qpq"));
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();

    // A program that cannot be started is reported; the contacts stay printed.
    SetUpPrinting([&](TfmQSLPrintSetup& setup) {
        setup.eLabelProgram->setText(env_.Home() + "no-such-label-program");
        setup.eLabelArguments->clear();
    });
    SaveQueued(2);
    // There is no wait here: the failure to start must already be among the errors when Print()
    // returns.
    Print();
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains("could not be started")) << dialogs_.errors[0].toStdString();
    // The newest contact has the highest key and so comes last. Its mark depends on the queue file
    // being written, not on the label program.
    EXPECT_EQ(MarksBySqlite3().constLast(), "T|-1|2024-05-01");
}

// Opens the setup twice with the same edits, first leaving by Cancel and then by OK. Only the
// second round may change what is stored.
TEST_F(QslPrintProgramTest, SetupKeepsTheMessagesAndSplitsTheSwlTextAroundTheCall) {
    dialogs_.modal = [](QDialog& dialog) {
        auto& setup = dynamic_cast<TfmQSLPrintSetup&>(dialog);
        EXPECT_EQ(setup.Edit1->text(), "TNX for QSO and PSE QSL. 73!");
        EXPECT_EQ(setup.Edit2->text(), "TNX for QSO and QSL. 73!");
        EXPECT_EQ(setup.eQSLinfoSWL->text(), "You WKD with ");
        EXPECT_EQ(setup.eQSLinfoSWL1->text(), " . PSE QSL TU 73!.");
        setup.Edit1->setText("PSE QSL");
        setup.eQSLinfoSWL->setText(" Heard ");
        setup.SortQSL->setChecked(true);
        // Clicking the button, rather than just returning Rejected, runs the dialog's own Cancel
        // handling.
        setup.CancelButton->click();
        return setup.result();
    };
    MenuItem("QSLprintsetup1")->trigger();
    // Cancel wrote nothing; the defaults were written for the other programs that read them.
    const QByteArray vovov = ReadAll(env_.Home() + "vovov.INI");
    EXPECT_TRUE(vovov.contains("Edit1_Text=TNX for QSO and PSE QSL. 73!")) << vovov.toStdString();
    SetUpPrinting([](TfmQSLPrintSetup& setup) {
        setup.Edit1->setText("PSE QSL");
        setup.eQSLinfoSWL->setText(" Heard ");
        setup.SortQSL->setChecked(true);
    });
    EXPECT_TRUE(ReadAll(env_.Home() + "vovov.INI").contains("Edit1_Text=PSE QSL"));
    FormStorage& storage = window_->FormStorage1();
    // Both halves are trimmed and joined around the marker: " Heard " and " . PSE QSL TU 73!."
    // become "Heard<CALL>. PSE QSL TU 73!.".
    EXPECT_EQ(storage.ReadValue("TfmEditNewQso", "QSLinfoSWL", QString()).toString(),
              "Heard<CALL>. PSE QSL TU 73!.");
    // Two letters of this key are Cyrillic (U+0430). Typed with a Latin a it would be a different
    // key, and the read would return the default false.
    EXPECT_TRUE(storage.ReadValue("TfmEditNewQso", QStringLiteral("SortQSLm\u0430n\u0430ger"), false).toBool());

    // Sorting by manager puts the manager's prefix in the name.
    SaveQueued(0, [](QsoRecord& qso) { qso.QSLManager = QStringLiteral("W3HNK"); });
    Print();
    // The manager W3HNK gives W3 in place of the contact's own prefix DL; the call in the name
    // stays DL1ABC.
    EXPECT_TRUE(QFile::exists(Queue() + "B_W3-DL1ABC.qpq"));
    // The semicolons around the text make it match a whole field. Minute 0 is a contact without a
    // received QSL, and it gets the Edit1 message.
    EXPECT_TRUE(QString::fromUtf8(ReadAll(Queue() + "B_W3-DL1ABC.qpq")).contains(";PSE QSL;"));
}

// Loads a two-line queue file, changes the QSL info in all rows and compares the saved file byte
// for byte. Apart from that one field, everything must come back as it was.
TEST_F(QslPrintProgramTest, EditorLoadsAppliesToAllAndSavesWithoutLosingFields) {
    // Long values and fields without a column of their own survive the edit.
    const QString longNote = QStringLiteral("TNX for the nice QSO and PSE QSL via bureau");
    // Marks such as x4 and x13 sit in otherwise unused fields, so a field that is dropped or
    // shifted shows up in the comparison.
    const QString first = "UA3AAA;DL1ABC;20240301100000;x4;20240501;20240501;14025000;0;x9;CW;599;579;x13;x14;"
                          "Hans;Berlin;" + longNote + ";;;Fed. Rep. of Germany;;JO62QM;;;;;;;;;;;";
    const QString second = "UA3AAA;DL1ABC;20240301100100;;;;7074000;0;;FT8;-10;-12;;;;;N;;;;;JO62;old;;;;;;;;;;";
    WriteDataFile("PrintQueue/B_DL-DL1ABC.qpq", (first + "\r\n" + second + "\r\n").toUtf8());
    MenuItem("QSLEdit1")->trigger();
    TfmQSLEdit* editor = Commands().Editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    QList<QListWidgetItem*> items = editor->FileListBox->findItems("B_DL-DL1ABC.qpq", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    // A list widget takes mouse events through its viewport, so the click goes there, at the
    // centre of the file's row.
    QTest::mouseClick(editor->FileListBox->viewport(), Qt::LeftButton, {},
                      editor->FileListBox->visualItemRect(items[0]).center());
    EXPECT_EQ(editor->windowTitle(), "Load: B_DL-DL1ABC.qpq");
    ASSERT_EQ(editor->Model().rowCount(), 2);
    // Loading a file is not a change, so there is nothing to save yet.
    EXPECT_FALSE(editor->btSave->isEnabled());
    EXPECT_EQ(editor->eNotes->text(), longNote);

    // The second row's QSL info goes to every row.
    editor->DBGrid1->setCurrentIndex(editor->Model().index(1, 1));
    EXPECT_EQ(editor->eQSLinfo->text(), "old");
    editor->eQSLinfo->setText("via DL0XX");
    QTest::mouseClick(editor->btQSLinfoAll, Qt::LeftButton);
    EXPECT_TRUE(editor->btSave->isEnabled());
    QTest::mouseClick(editor->btSave, Qt::LeftButton);
    EXPECT_EQ(editor->windowTitle(), "Load: B_DL-DL1ABC.qpq"); // loaded again after the save

    // The expected text is the original line with only the field after the grid replaced: empty in
    // the first line, "old" in the second.
    QString firstSaved = first;
    firstSaved.replace(";JO62QM;;", ";JO62QM;via DL0XX;");
    QString secondSaved = second;
    secondSaved.replace(";JO62;old;", ";JO62;via DL0XX;");
    EXPECT_EQ(ReadAll(Queue() + "B_DL-DL1ABC.qpq"), (firstSaved + "\r\n" + secondSaved + "\r\n").toUtf8());
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();

    // A file the label program took away meanwhile is not made again.
    ASSERT_TRUE(QFile::remove(Queue() + "B_DL-DL1ABC.qpq"));
    QTest::mouseClick(editor->btQSLinfoAll, Qt::LeftButton);
    QTest::mouseClick(editor->btSave, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(Queue() + "B_DL-DL1ABC.qpq"));
}

// Picks a manager in the list dialog and expects it in both rows of the file, not just in the
// current one.
TEST_F(QslPrintProgramTest, EditorTakesTheManagerFromTheManagerListIntoEveryRow) {
    adm_->WorkConnection().Exec("INSERT INTO Amgr (Call, Manager) VALUES ('DL1ABC', 'DJ9ZB'), ('EA8AA', 'EA8ZZ')");
    const QString line = "UA3AAA;DL1ABC;20240301100000;;;;14025000;0;;CW;599;579;;;;;N;;;;;;;;;;;;;;;;";
    WriteDataFile("PrintQueue/B_DL-DL1ABC.qpq", (line + "\r\n" + line + "\r\n").toUtf8());
    MenuItem("QSLEdit1")->trigger();
    TfmQSLEdit* editor = Commands().Editor();
    ASSERT_NE(editor, nullptr);
    editor->LoadFile("B_DL-DL1ABC.qpq");
    ASSERT_TRUE(editor->btManagerLookup->isVisible());
    dialogs_.modal = [](QDialog& dialog) {
        auto& list = dynamic_cast<TfmManager&>(dialog);
        // The list must open on the row's call DL1ABC, whose manager was inserted above.
        EXPECT_EQ(list.ChosenManager(), "DJ9ZB");
        dialog.accept();
        return dialog.result();
    };
    QTest::mouseClick(editor->btManagerLookup, Qt::LeftButton);
    // The column is found by name, so the check does not depend on the order of the fields.
    const int manager = QslQueueFileModel::Column("QSLManager");
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(editor->Model().index(row, manager).data().toString(), "DJ9ZB");
    EXPECT_TRUE(editor->btSave->isEnabled());
}

TEST_F(QslPrintProgramTest, CardPictureFollowsTheLogRowAndCopiesTheCard) {
    const qint64 key = SaveQueued(5);
    QAction* item = MenuItem("QSLjpg1");
    ASSERT_NE(item, nullptr) << "offered for every log";
    const QString picture = env_.Home() + "card.png";
    // One plain colour lets a single pixel tell which picture is shown.
    QImage red(64, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    // Stored before the card opens, because the picture is expected to be there as soon as the
    // window is.
    window_->FormStorage1().SaveValue("TfmQSL_jpg", "ShablonFileName", picture);
    item->trigger();
    TfmQSL_jpg* card = Commands().CardPicture();
    ASSERT_NE(card, nullptr);
    // The labels stay empty after opening; it is the move to a log row below that fills them.
    EXPECT_TRUE(card->to_radioLabel2->text().isEmpty());
    ASSERT_FALSE(card->Image1->pixmap().isNull());

    window_->DBGrid1->GoToKey(key);
    EXPECT_EQ(card->to_radioLabel2->text(), "DL1ABC");
    EXPECT_EQ(card->TimeLabel->text(), "10:05");
    EXPECT_EQ(card->MHzLabel->text(), "14.025");
    EXPECT_EQ(card->RstLabel->text(), "599");
    EXPECT_EQ(card->ModeLabel->text(), "CW");

    // Cleared so that an image left from earlier cannot pass for the copied card.
    QApplication::clipboard()->clear();
    QTest::mouseClick(card->Button1, Qt::LeftButton);
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.width(), card->Image1->width());
    // The card reaches from the top of the picture to the bottom of the panel. QRect::bottom() is
    // the last row inside the rectangle, hence the + 1: rows 10 to 109 make 100.
    EXPECT_EQ(copied.height(), card->Panel1->geometry().bottom() - card->Image1->geometry().top() + 1);
    EXPECT_EQ(QColor(copied.pixel(copied.width() / 2, 5)), QColor(Qt::red)) << "the picture is on the card";

    // A right click on the picture picks another one at once.
    const QString blue = env_.Home() + "blue.png";
    // The same image object is reused; the red picture is already saved in its own file and keeps
    // its colour.
    red.fill(Qt::blue);
    ASSERT_TRUE(red.save(blue));
    // Replaces the file dialog. It is handed the path in use, and the path it returns becomes the
    // new picture.
    card->ChoosePicture = [&](const QString& current) {
        EXPECT_EQ(current, picture);
        return blue;
    };
    QTest::mouseClick(card->Image1, Qt::RightButton);
    EXPECT_EQ(card->ShablonFileName(), blue);
    EXPECT_EQ(QColor(card->Image1->pixmap().toImage().pixel(3, 3)), QColor(Qt::blue));
}

} // namespace
