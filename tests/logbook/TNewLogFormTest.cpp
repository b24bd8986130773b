/*
 * Exercises the window that creates a log, from the first defaults to the row written to the log
 * list. Each test builds a TNewLogForm over the fixture's open database, fills its
 * LogDetailsFields, and presses Create or calls BitBtn1Click, the handler that checks the fields
 * again even when the button is disabled. Texts set with setText do not fire the handlers for
 * leaving a field, so tests call GridExit or PositionExit themselves or send real keys. An
 * accepted form offers the new log through CreatedLog(), and a refused one must leave the list
 * empty. The log sets come from asets.dat, which the last test removes and rewrites while a form
 * is open.
 */
#include "logbook/TNewLogForm.h"
#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "logbook/LogDetailsFields.h"
#include "logbook/LogSetFile.h"
#include "platform/DataFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Starts with open databases and no logs, so a test can take an empty list as proof that nothing
// was stored.
class NewLogFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        ASSERT_TRUE(DataFolder::EnsureSeeded());
        SetAdm(&adm_);
        ASSERT_TRUE(adm_.OpenDatabases(QStringLiteral("admin"), QString()));
    }
    // The global pointer is cleared before the member adm_ is destroyed.
    void TearDown() override { SetAdm(nullptr); }

    // Replaces the whole file. The text is flushed when the local QFile is destroyed, so it is
    // complete on disk once the helper returns.
    static void WriteLogSets(const QByteArray& lines) {
        QFile file(LogSetFile::Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines);
    }

    // Must stay above adm_: members are built in this order and destroyed in reverse, so the
    // environment outlasts TAdm.
    TestEnvironment env_;
    TAdm adm_{QStringList{QStringLiteral("vornik")}};
};

} // namespace

TEST_F(NewLogFormTest, CreateNeedsADescriptionAndALogSet) {
    TNewLogForm form(adm_.LogWorkQuery());
    LogDetailsFields& f = *form.Fields;
    EXPECT_FALSE(form.CreateButton->isEnabled());
    f.eDescription->setText("Home");
    // Index -1 means that no set is chosen. The form starts with one chosen, so it has to be
    // cleared to test this condition alone.
    f.cbSet->setCurrentIndex(-1);
    EXPECT_FALSE(form.CreateButton->isEnabled());
    f.cbSet->setCurrentIndex(f.cbSet->findText("1"));
    EXPECT_TRUE(form.CreateButton->isEnabled());
    // Blanks alone do not count as a description.
    f.eDescription->setText("   ");
    EXPECT_FALSE(form.CreateButton->isEnabled());
    // Called directly, since a click on a disabled button does nothing. The handler must refuse by
    // itself too.
    form.BitBtn1Click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(LogList(adm_.LogWorkQuery()).All().isEmpty());
}

// The description proposes the call sign ("/" as "_") until the operator writes one of his own.
TEST_F(NewLogFormTest, ADescriptionTypedBeforeTheCallIsKept) {
    // The field is a pointer to member because the table is written before any form exists; it is
    // applied to the fields of the form made for the case.
    struct Typing {
        QLineEdit* LogDetailsFields::*field;
        const char* text;
    };
    struct Case {
        const char* what;
        std::vector<Typing> typed;
        const char* description;
    };
    // The order of typing decides. A description typed by hand survives a later call, even a
    // second one, while an emptied one is free to follow the call again: "Home", then nothing,
    // then "ua3ccc" gives "UA3CCC".
    const Case cases[] = {
        {"the call alone", {{&LogDetailsFields::ECall, "ua3aaa/p"}}, "UA3AAA_P"},
        {"description, then the call",
         {{&LogDetailsFields::eDescription, "Home station"}, {&LogDetailsFields::ECall, "ua3aaa"}},
         "Home station"},
        {"call, then description, then the call again",
         {{&LogDetailsFields::ECall, "ua3aaa"},
          {&LogDetailsFields::eDescription, "Field day"},
          {&LogDetailsFields::ECall, "ua3bbb"}},
         "Field day"},
        {"a description emptied follows the call again",
         {{&LogDetailsFields::eDescription, "Home"},
          {&LogDetailsFields::eDescription, ""},
          {&LogDetailsFields::ECall, "ua3ccc"}},
         "UA3CCC"},
    };
    for (const Case& c : cases) {
        TNewLogForm form(adm_.LogWorkQuery());
        form.show();
        // The edits need an active window to get the focus and react to keys as they do for an
        // operator.
        QApplication::setActiveWindow(&form);
        for (const Typing& typing : c.typed) {
            QLineEdit* edit = form.Fields->*typing.field;
            edit->setFocus();
            edit->selectAll();
            // keyClicks with an empty text would send nothing and leave the selected text in
            // place, so emptying takes a Delete key.
            if (*typing.text)
                QTest::keyClicks(edit, typing.text);
            else
                QTest::keyClick(edit, Qt::Key_Delete);
        }
        EXPECT_EQ(form.Fields->eDescription->text(), c.description) << c.what;
    }
}

TEST_F(NewLogFormTest, TheLocatorGivesThePositionCutToTwoDecimalsWithWestPositiveLongitude) {
    TNewLogForm form(adm_.LogWorkQuery());
    LogDetailsFields& f = *form.Fields;
    f.eGrid->setText("FN31pr");
    f.GridExit();
    // The middle of FN31pr is 41.729 north and 72.708 west. Cut, not rounded, to two decimals this
    // is 41.72 and 72.70, and the closing zero is dropped.
    EXPECT_EQ(f.eLat->text(), "41.72");
    EXPECT_EQ(f.eLong->text(), "72.7") << "west of Greenwich is positive";
    f.eGrid->setText("KO85");
    f.GridExit();
    EXPECT_EQ(f.eLong->text(), "-37") << "east of Greenwich is negative";
    // A text that is no locator leaves the position alone.
    f.eGrid->setText("??");
    f.GridExit();
    // Still the latitude that KO85 gave above.
    EXPECT_EQ(f.eLat->text(), "55.5");

    // The position gives the locator back, with "," read as ".".
    f.eLat->setText("55,75");
    f.eLong->setText("-37,62");
    f.PositionExit();
    EXPECT_EQ(f.eLat->text(), "55.75");
    EXPECT_EQ(f.eLong->text(), "-37.62");
    // 37.62 east gives the letter "T" as step 19 of 1/12 degree from 36; 55.75 north is step 18 of
    // 1/24 degree from 55, the letter "S".
    EXPECT_EQ(f.eGrid->text(), "KO85TS");

    // Leaving the grid with Tab after typing moves the position as well.
    form.show();
    QApplication::setActiveWindow(&form);
    f.eGrid->setFocus();
    f.eGrid->selectAll();
    QTest::keyClicks(f.eGrid, "jn58");
    // Here Tab moves the focus, so the conversion must start by itself without a call to GridExit.
    // JN58 has its middle at 48.5 north and 11 east.
    QTest::keyClick(f.eGrid, Qt::Key_Tab);

    EXPECT_EQ(f.eLat->text(), "48.5");
    EXPECT_EQ(f.eLong->text(), "-11");

    // The cut goes towards zero for both signs: -35.1299 gives -35.12. 0.29 is there because 0.29
    // * 100 is slightly below 29 in a double, so a bare truncation would give 0.28. -0.004 must
    // come out as "0", not "-0".
    const struct {
        double value;
        const char* text;
    } cuts[] = {{48.4567, "48.45"}, {-35.1299, "-35.12"}, {0.29, "0.29"}, {-0.004, "0"}, {12, "12"}};
    for (const auto& cut : cuts)
        EXPECT_EQ(LogDetailsFields::ShortestText(LogDetailsFields::TruncateTwoDecimals(cut.value)), cut.text)
            << cut.value;
}

TEST_F(NewLogFormTest, CreateStoresTheLogInTheLogList) {
    TNewLogForm form(adm_.LogWorkQuery());
    LogDetailsFields& f = *form.Fields;
    // The call goes in first and proposes a description of its own, which the next line replaces.
    f.ECall->setText("dl0fd");
    f.eDescription->setText("Field day");
    f.eQTH->setText("Hill");
    f.eName->setText("Club");
    f.eGrid->setText("JN58");
    f.GridExit();
    f.eITU->setText("28");
    f.eCQ->setText("x");
    f.eQSLinfoDefault->setText("via bureau");
    f.cbSet->setCurrentIndex(f.cbSet->findText("2"));
    form.CreateButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // CreatedLog() is dereferenced below, so the test has to stop here if it is empty.
    ASSERT_TRUE(form.CreatedLog());

    const QList<LogConfig> logs = LogList(adm_.LogWorkQuery()).All();
    ASSERT_EQ(logs.size(), 1);
    const LogConfig& log = logs.first();
    EXPECT_EQ(log.LogName, "Field day");
    EXPECT_EQ(log.CallSign, "DL0FD");
    EXPECT_EQ(log.Name, "Club");
    EXPECT_EQ(log.QTH, "Hill");
    EXPECT_TRUE(log.LogFileName.startsWith("Log_")) << log.LogFileName.toStdString();
    // "Log_" and 14 more characters. The name must also equal the one in CreatedLog(), since it
    // identifies the table of the log.
    EXPECT_EQ(log.LogFileName.size(), 18);
    EXPECT_EQ(log.LogFileName, form.CreatedLog()->LogFileName);
    EXPECT_DOUBLE_EQ(log.Latitude, 48.5);
    EXPECT_DOUBLE_EQ(log.Longitude, -11.0);
    EXPECT_EQ(log.ITUZone, 28);
    EXPECT_EQ(log.CQZone, 1) << "a zone that is no number is 1";
    EXPECT_EQ(log.QSLInfo, "via bureau");
    EXPECT_EQ(log.LogSet, "2");
    EXPECT_EQ(log.Grid, "JN58");
    // The table is made when the log is first opened.
    EXPECT_FALSE(adm_.LogTableExists(log.LogFileName));
}

// The inner block destroys the first form before the second is made, so whatever the second one
// shows must have been kept outside the form.
TEST_F(NewLogFormTest, OffersDefaultsFirstAndTheStationTypedLastTimeAfter) {
    {
        TNewLogForm form(adm_.LogWorkQuery());
        LogDetailsFields& f = *form.Fields;
        const std::pair<QLineEdit*, const char*> defaults[] = {{f.eITU, "29"},
                                                               {f.eCQ, "16"},
                                                               {f.eLong, "0"},
                                                               {f.eLat, "0"},
                                                               {f.eQSLinfoDefault, "TNX for QSO! GL es DX!"}};
        for (const auto& [edit, text] : defaults)
            EXPECT_EQ(edit->text(), text) << edit->objectName().toStdString();
        EXPECT_EQ(f.cbSet->currentText(), "1") << "the first line of asets.dat";
        EXPECT_TRUE(form.CreateButton->isDefault());

        // The description follows the call, "/" written as "_".
        f.ECall->setText("dl/ua3aaa/p");
        // The call is put in upper case and both slashes are replaced, not just the first.
        EXPECT_EQ(f.eDescription->text(), "DL_UA3AAA_P");
        f.eName->setText("Ivan");
        f.eQTH->setText("Moscow");
        f.eGrid->setText("KO85");
        f.GridExit();
        // Stored and remembered values differ here: the log gets zone 1, while the next form
        // offers the text "x" again as it was typed.
        f.eITU->setText("x");
        form.CreateButton->click();
        ASSERT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.CreatedLog()->ITUZone, 1);
    }
    TNewLogForm again(adm_.LogWorkQuery());
    LogDetailsFields& f = *again.Fields;
    EXPECT_EQ(f.ECall->text(), "DL/UA3AAA/P");
    EXPECT_EQ(f.eDescription->text(), "DL_UA3AAA_P");
    EXPECT_EQ(f.eName->text(), "Ivan");
    EXPECT_EQ(f.eQTH->text(), "Moscow");
    EXPECT_EQ(f.eGrid->text(), "KO85");
    EXPECT_EQ(f.eLat->text(), "55.5");
    EXPECT_EQ(f.eLong->text(), "-37");
    EXPECT_EQ(f.eITU->text(), "x");
}

// One form goes through all the steps, so the test also shows that a refusal does not prevent a
// later Create and that the hint disappears once it succeeds.
TEST_F(NewLogFormTest, TheMissingOrWrongFieldIsNamedAndNothingIsStored) {
    TNewLogForm form(adm_.LogWorkQuery());
    form.show();
    LogDetailsFields& f = *form.Fields;
    struct Step {
        const char* description;
        const char* logSet;
        const char* latitude;
        const char* hint; // empty: Create stores the log
        QWidget* field;
    };
    // The first step lacks both the description and the set, and the hint names the description:
    // the checks go in that order and stop at the first failure.
    const Step steps[] = {
        {"", "", "0", "Field \"Description\" must be filled", f.eDescription},
        {"", "1", "0", "Field \"Description\" must be filled", f.eDescription},
        {"Home", "", "0", "Field \"Log set\" must be filled", f.cbSet},
        {"Home", "1", "north", "Field \"Latitude\" must be a number", f.eLat},
        {"Home", "1", "55,5", "", nullptr},
    };
    for (const Step& step : steps) {
        f.eDescription->setText(step.description);
        // findText returns -1 for the empty text, which clears the choice.
        f.cbSet->setCurrentIndex(f.cbSet->findText(step.logSet));
        f.eLat->setText(step.latitude);
        form.BitBtn1Click();
        const bool refused = *step.hint != '\0';
        EXPECT_EQ(!form.RequiredHint->isHidden(), refused) << step.description << "|" << step.latitude;
        if (refused) {
            EXPECT_EQ(form.RequiredHint->text(), step.hint);
            // The focus must land on the field named in the hint, so the operator can correct it
            // at once.
            EXPECT_EQ(form.focusWidget(), step.field) << step.hint;
            EXPECT_NE(form.result(), QDialog::Accepted);
            EXPECT_TRUE(LogList(adm_.LogWorkQuery()).All().isEmpty());
        }
    }
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const QList<LogConfig> logs = LogList(adm_.LogWorkQuery()).All();
    ASSERT_EQ(logs.size(), 1);
    EXPECT_DOUBLE_EQ(logs.first().Latitude, 55.5);
    EXPECT_EQ(f.eLat->text(), "55.5") << "the text is written back with a point";
}

TEST_F(NewLogFormTest, TheLogSetsComeFromASetsDatAndFollowItsEdits) {
    // Removed before the form is built, because the form reads the sets when it is created.
    ASSERT_TRUE(QFile::remove(LogSetFile::Path()));
    {
        // Without the file the list is empty, Create is refused, and the reason is shown.
        TNewLogForm form(adm_.LogWorkQuery());
        form.Fields->eDescription->setText("Home");
        EXPECT_EQ(form.Fields->cbSet->count(), 0);
        EXPECT_TRUE(form.RequiredHint->text().contains("asets.dat"))
            << form.RequiredHint->text().toStdString();
        form.BitBtn1Click();
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_TRUE(LogList(adm_.LogWorkQuery()).All().isEmpty());

        // "..." makes the file so the editor can open it.
        QStringList opened;
        // Replaces the editor, so the button's handler runs to its end with no other program
        // started.
        form.Fields->OpenTextFile = [&](const QString& path) {
            opened << path;
            return true;
        };
        form.Fields->SpeedButton1->click();
        EXPECT_EQ(opened, QStringList{LogSetFile::Path()});
        EXPECT_TRUE(QFile::exists(LogSetFile::Path()));

        // Saving in the editor refreshes the list, in file order, first line chosen.
        QSignalSpy changed(form.Fields, &LogDetailsFields::LogSetFileChanged);
        WriteLogSets("HF\r\n  VHF  \n\nContest\n");
        ASSERT_TRUE(changed.wait(kEventWaitMs));
        QStringList items;
        for (int i = 0; i < form.Fields->cbSet->count(); ++i)
            items << form.Fields->cbSet->itemText(i);
        // "\r" and the blanks around "VHF" are trimmed and the empty line is skipped, so four
        // lines give three sets.
        EXPECT_EQ(items, (QStringList{"HF", "VHF", "Contest"}));
        EXPECT_EQ(form.Fields->cbSet->currentText(), "HF");
        // The description "Home" was there all along; the set chosen by the refresh was the last
        // condition missing, and the button must follow without further input.
        EXPECT_TRUE(form.CreateButton->isEnabled());
    }
}
