/*
 * Runs the two Cabrillo windows, TfmCabrillo for version 2.0 and TfmEPMAK for version 3.0, from
 * contacts in a test log to the bytes of the saved file. The windows reach the log, the file
 * dialog, questions and messages through hooks, so a test sets the answers beforehand and reads
 * afterwards what was asked and reported. ShowDesigner has to come before the fields and the
 * layout are used, because it loads the template. BitBtn1 generates the log, saves it and opens
 * it, while Test shows a preview in Memo1. Contacts that cannot be written are listed in one
 * warning, but a bad header stops the whole file.
 */
#include "../ContestLogFixture.h"
#include "logbook/formats/cabrillo/TfmCabrillo.h"
#include "logbook/formats/cabrillo/TfmEPMAK.h"
#include "platform/DataFolder.h"
#include "widgets/FormStorage.h"

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Stands in for the main program around a window. What the window asks for or reports is collected
// in lists, and the members that hold the answers can be changed between two clicks.
class CabrilloWindowTest : public ContestLogFixture {
protected:
    // The hooks capture the fixture and read its members when they are called, so a savePath_,
    // currentKey_ or log_ changed after the window was built still takes effect. The fixture must
    // outlive the windows that hold these hooks.
    CabrilloWindow::Hooks Hooks() {
        CabrilloWindow::Hooks hooks;
        hooks.CurrentLog = [this] { return std::optional<LogConfig>(log_); };
        hooks.CurrentKey = [this] { return currentKey_; };
        // Records the proposed name but returns savePath_ whatever was proposed; a test has to set
        // it before a click that saves.
        hooks.ChooseSaveFile = [this](const QString& proposed, const QString&, const QString&) {
            proposed_ << proposed;
            return savePath_;
        };
        hooks.OpenFile = [this](const QString& path) { opened_ << path; };
        // Answers yes to whatever is asked, so an unsaved template is saved on closing.
        hooks.Ask = [this](const QString& question) {
            questions_ << question;
            return true;
        };
        hooks.ShowWarning = [this](const QString& text) { warnings_ << text; };
        hooks.ShowError = [this](const QString& text) { errors_ << text; };
        return hooks;
    }

    // Three contacts that cover the branches of a line: a frequency in kHz, one in whole MHz and
    // one that needs padding, the modes CW, PH and DG, and a report split by a hyphen.
    void AddContestLog() {
        Add(Contact("K1AB", QDate(2024, 5, 7), "09:03", "14.025", 14, "CW", "599 001", "599 015"));
        Add(Contact("UA3XYZ", QDate(2024, 5, 7), "09:05", "144.300", 144, "SSB", "59-2", "59-7"));
        Add(Contact("OK1AA/P", QDate(2024, 5, 7), "10:15", "1.830", 1.8, "FT8", "599 3", "599 9"));
    }

    // Shared by the windows of one test, so settings kept by one window can be found by the next.
    FormStorage storage_;
    qint64 currentKey_ = 0;
    QString savePath_;
    QStringList proposed_, opened_, questions_, warnings_, errors_;
};

// The mouse goes dx pixels to the right; its events come in the coordinates
// of the handle, which moves along.
void Drag(QWidget& handle, int dx) {
    const int start = handle.x();
    // Takes off the distance the handle has already moved, since its own coordinates move with it.
    // If a drag of 21 has shifted the handle by 8 after the first step, the second step is sent at
    // 3 + 21 - 8 = 16.
    const auto at = [&](int moved) { return QPoint(3 + moved - (handle.x() - start), 3); };
    QTest::mousePress(&handle, Qt::LeftButton, {}, at(0));
    QTest::mouseMove(&handle, at(dx / 2));
    QTest::mouseMove(&handle, at(dx));
    QTest::mouseRelease(&handle, Qt::LeftButton, {}, at(dx));
}

TEST_F(CabrilloWindowTest, TemplateIsLoadedEditedSavedAndReloaded) {
    const QString path = env_.Home() + "mine.cb2";
    Write(path, "[Label]\r\nLabelPos3=117\r\n[Memo]\r\nLine1=notes{!}here\r\n");
    {
        TfmCabrillo window(storage_, Hooks());
        // Set before ShowDesigner, which loads the template named here.
        window.TemplateFileName.setText(path);
        window.ShowDesigner();
        EXPECT_EQ(window.TemplateFileName.text(), path);
        EXPECT_EQ(CabrilloTemplate::StartColumn(window.LabelPanel.Handle(CabrilloTemplate::QSO_DATE).x()), 15);
        EXPECT_EQ(window.Memo2.toPlainText(), "notes here");
        // Filling the designer from the file must not count as an edit, or closing an untouched
        // window would ask to save.
        EXPECT_FALSE(window.TemplateChanged());

        QLabel& call = window.LabelPanel.Handle(CabrilloTemplate::CALL);
        const int before = call.x();
        Drag(call, 21);
        // 21 pixels hold two whole columns of 8, so the handle moves 16.
        EXPECT_EQ(call.x(), before + 16) << "the handle snaps down to a whole column";
        // The status text counts fields from 1 as the template keys do, so CALL, index 7, shows as
        // 8.
        EXPECT_TRUE(window.LabelLines.text().startsWith("(8),    pos:")) << window.LabelLines.text().toStdString();
        EXPECT_TRUE(window.TemplateChanged());

        window.CheckBoxes[CabrilloTemplate::SRX]->click();
        EXPECT_TRUE(window.LabelPanel.Handle(CabrilloTemplate::SRX).isHidden());
        EXPECT_TRUE(window.CheckBoxes[CabrilloTemplate::NOTES]->isChecked()) << "a missing key shows the field";
        window.CheckBoxes[CabrilloTemplate::NOTES]->click();
        EXPECT_TRUE(window.LabelPanel.Handle(CabrilloTemplate::NOTES).isHidden());

        savePath_ = env_.Home() + "other.cb2";
        window.SaveAs.click();
        // After saving, the window works on the new file: its name is taken over, and the edit of
        // the memo below is saved there on closing.
        EXPECT_EQ(window.TemplateFileName.text(), savePath_);
        EXPECT_FALSE(window.TemplateChanged());
        window.Memo2.setPlainText("changed");
        // Esc closes the window as its close button does, with the same question.
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        // The list holds this one question, so the save through the dialog did not ask anything.
        EXPECT_EQ(questions_, QStringList{"The template is not saved, save?"});
    }
    // A second window on the same storage shows what was kept after the first one is gone.
    TfmCabrillo again(storage_, Hooks());
    again.ShowDesigner();
    EXPECT_EQ(again.TemplateFileName.text(), savePath_) << "the template file is kept across runs";
    const CabrilloTemplate layout = again.Layout();
    EXPECT_EQ(CabrilloTemplate::StartColumn(layout.Columns[CabrilloTemplate::QSO_DATE].Pos), 15);
    // The first file still has the old layout, since the changes went to the other one. It has no
    // key for CALL, so the position is 8 * 32 = 256 there and 272 after the drag.
    EXPECT_EQ(layout.Columns[CabrilloTemplate::CALL].Pos, CabrilloTemplate::Load(path).Columns[7].Pos + 16);
    EXPECT_FALSE(layout.Columns[CabrilloTemplate::SRX].Visible);
    EXPECT_FALSE(again.CheckBoxes[CabrilloTemplate::SRX]->isChecked());
    EXPECT_FALSE(layout.Columns[CabrilloTemplate::NOTES].Visible);
    EXPECT_EQ(again.Memo2.toPlainText(), "changed");
}

TEST_F(CabrilloWindowTest, GeneratedLogMatchesThePublishedLayoutByteForByte) {
    AddContestLog();
    TfmEPMAK window(storage_, Hooks());
    window.ShowDesigner();
    EXPECT_EQ(window.TemplateFileName.text(), DataFolder::Resolve("Ermak1.erm")) << "the shipped template";
    // The field starts with the program's version. The test replaces it with a fixed text later,
    // so the expected bytes do not change with the version.
    EXPECT_TRUE(qobject_cast<QLineEdit*>(window.findChild<QLineEdit*>("CREATED_BY"))->text().startsWith("VORNIK log v."));
    // Finds an input field by its object name, which is the name of the header value, and fills it
    // as a line or as a list. The categories set to an empty text below must leave no line in the
    // header.
    const auto set = [&](const char* name, const QString& text) {
        QWidget* field = window.findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->setText(text);
        else if (auto* list = qobject_cast<QComboBox*>(field))
            list->setCurrentText(text);
    };
    set("CONTEST", "CQ-WW-CW");
    set("CALLSIGN", "DL1AAA/P");
    set("CATEGORY_OPERATOR", "SINGLE-OP");
    set("CATEGORY_BAND", "ALL");
    set("CATEGORY_MODE", "MIXED");
    set("CATEGORY_POWER", "LOW");
    set("CATEGORY_ASSISTED", "");
    set("CATEGORY_STATION", "");
    set("CATEGORY_TIME", "");
    set("CATEGORY_TRANSMITTER", "");
    set("CATEGORY_OVERLAY", "");
    set("CLAIMED_SCORE", "3");
    set("CREATED_BY", "VORNIK log");
    set("NAME", "Hans");
    savePath_ = env_.Home() + "DL1AAAP.cbr";
    window.BitBtn1.click();
    EXPECT_EQ(proposed_.value(0), QDir(DataFolder::Path()).filePath("DL1AAAP.cbr")) << "the call without \"/\"";
    EXPECT_EQ(opened_, QStringList{savePath_});
    // The report "59-2" is split into 59 and 2 and each part goes to its own column, so two blanks
    // follow the shorter report. A QSO line ends with its last visible character: the blanks that
    // pad the received exchange are trimmed.
    EXPECT_EQ(Bytes(savePath_),
              QByteArray("START-OF-LOG: 3.0\r\n"
                         "CONTEST: CQ-WW-CW\r\n"
                         "CALLSIGN: DL1AAA/P\r\n"
                         "CATEGORY-OPERATOR: SINGLE-OP\r\n"
                         "CATEGORY-BAND: ALL\r\n"
                         "CATEGORY-MODE: MIXED\r\n"
                         "CATEGORY-POWER: LOW\r\n"
                         "CLAIMED-SCORE: 3\r\n"
                         "CREATED-BY: VORNIK log\r\n"
                         "NAME: Hans\r\n"
                         "QSO: 14025 CW 2024-05-07 0903 DL1AAA/P      599 001    K1AB          599 015\r\n"
                         "QSO:   144 PH 2024-05-07 0905 DL1AAA/P      59  2      UA3XYZ        59  7\r\n"
                         "QSO:  1830 DG 2024-05-07 1015 DL1AAA/P      599 3      OK1AA/P       599 9\r\n"
                         "END-OF-LOG:\r\n"));
    // An unknown mode or a skipped contact would be listed here, so an empty list shows that the
    // three modes were found in the map.
    EXPECT_TRUE(warnings_.isEmpty()) << warnings_.join('\n').toStdString();
}

// Left empty, the own call of the header and of every QSO line is the log's;
// a call the operator types wins.
TEST_F(CabrilloWindowTest, OwnCallIsTheLogsUnlessTheOperatorSetsOne) {
    Add(Contact("K1AB", QDate(2024, 5, 7), "09:03", "14.025", 14, "CW", "599 001", "599 015"));
    log_.CallSign = "UA3AAA";
    // Types an own call, or none, generates the log and returns the file's text. The proposed
    // names are cleared first so that the first entry belongs to this run.
    const auto generate = [this](CabrilloWindow& window, const QString& typed) {
        window.ShowDesigner();
        window.findChild<QLineEdit*>("CALLSIGN")->setText(typed);
        proposed_.clear();
        savePath_ = env_.Home() + "own.cbr";
        window.BitBtn1.click();
        return QString::fromLatin1(Bytes(savePath_));
    };
    TfmCabrillo version2(storage_, Hooks());
    TfmEPMAK version3(storage_, Hooks());
    // The same checks run on both windows through their common base class; the casts are needed
    // because the list must have one element type.
    for (CabrilloWindow* window : {static_cast<CabrilloWindow*>(&version2), static_cast<CabrilloWindow*>(&version3)}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        window->ShowDesigner();
        EXPECT_EQ(window->findChild<QLineEdit*>("CALLSIGN")->placeholderText(), "UA3AAA") << "what is written when empty";
        QString text = generate(*window, QString());
        EXPECT_TRUE(text.contains("CALLSIGN: UA3AAA\r\n")) << text.toStdString();
        EXPECT_TRUE(text.contains(" 0903 UA3AAA        599 001    K1AB ")) << text.toStdString();
        EXPECT_EQ(proposed_.value(0), QDir(DataFolder::Path()).filePath("UA3AAA.cbr"));
        text = generate(*window, "R3A/P");
        EXPECT_TRUE(text.contains("CALLSIGN: R3A/P\r\n")) << text.toStdString();
        EXPECT_TRUE(text.contains(" 0903 R3A/P         599 001    K1AB ")) << text.toStdString();
        // The log's own call must not be left in the header or in a QSO line once another is
        // typed.
        EXPECT_FALSE(text.contains("UA3AAA"));
    }
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(CabrilloWindowTest, UnmappedModesAreWrittenRyAndListedAndBadFrequenciesSkipped) {
    AddContestLog();
    // The two spellings of this mode must be counted as one in the warning, as THOR with 2
    // contacts.
    Add(Contact("W1AW", QDate(2024, 5, 8), "11:00", "14.080", 14, "THOR", "599", "599"));
    Add(Contact("W1XX", QDate(2024, 5, 8), "11:01", "14.081", 14, "thor", "599", "599"));
    // With no frequency text the contact is skipped even though its band number is known.
    Add(Contact("W2XX", QDate(2024, 5, 8), "11:02", "", 14, "CW", "599", "599"));
    // The key of this contact is kept to make it the current row for the preview further down.
    const qint64 last = Add(Contact("W3XX", QDate(2024, 5, 8), "11:03", "7.010", 7, "CW", "599", "599"));
    TfmCabrillo window(storage_, Hooks());
    window.ShowDesigner();
    savePath_ = env_.Home() + "out.cbr";
    window.BitBtn1.click();
    const QString text = QString::fromUtf8(Bytes(savePath_));
    EXPECT_TRUE(text.contains("QSO: 14080 RY 2024-05-08 1100")) << text.toStdString();
    EXPECT_TRUE(text.contains("QSO: 14081 RY 2024-05-08 1101"));
    EXPECT_FALSE(text.contains("W2XX"));
    EXPECT_TRUE(text.contains("QSO:  7010 CW 2024-05-08 1103")) << "the lines after a bad row are kept";
    // Seven contacts less the one without a frequency.
    EXPECT_EQ(text.count("QSO:"), 6);
    // The unknown mode and the skipped contact share one warning, so the operator sees one box
    // after a run.
    ASSERT_EQ(warnings_.size(), 1);
    EXPECT_TRUE(warnings_.first().contains("THOR: 2 QSO")) << warnings_.first().toStdString();
    EXPECT_TRUE(warnings_.first().contains("W2XX"));

    // "Test" shows the layout with the grid's current row.
    currentKey_ = last;
    window.Test.click();
    const QStringList preview = window.Memo1.toPlainText().split('\n');
    EXPECT_EQ(preview.first(), "START-OF-LOG: 2.0");
    // The single QSO line stands directly before the closing line, hence the second entry from the
    // end.
    EXPECT_TRUE(preview.at(preview.size() - 2).startsWith("QSO:  7010 CW 2024-05-08 1103"));
    EXPECT_EQ(preview.last(), "END-OF-LOG:");
}

TEST_F(CabrilloWindowTest, Version3StartsWithNoCategoryChosen) {
    TfmEPMAK window(storage_, Hooks());
    window.ShowDesigner();
    window.Test.click();
    // The log is empty and no current row is set, so the preview is needed here just for its
    // header.
    const QStringList header = window.Memo1.toPlainText().split('\n');
    EXPECT_EQ(header.filter("CATEGORY").size(), 0) << header.join('\n').toStdString();
    // The header could hide a preselected category by leaving it out, so the lists themselves are
    // checked too. Lists with other names may start with a value.
    for (const QComboBox* list : window.findChildren<QComboBox*>()) {
        if (list->objectName().startsWith("CATEGORY_")) {
            EXPECT_TRUE(list->currentText().isEmpty()) << list->objectName().toStdString();
        }
    }
}

// Header and contacts are treated differently. A header value is rewritten in ASCII where that is
// possible, but a contact with a call or an exchange outside ASCII is left out and listed, since
// changed letters would no longer be what was logged.
TEST_F(CabrilloWindowTest, HostileValuesAreListedAndTheFileStaysAscii) {
    Add(Contact("K1AB", QDate(2024, 5, 7), "09:03", "14.025", 14, "CW", "599 001", "599 015"));
    Add(Contact("DL1 ABC", QDate(2024, 5, 7), "09:04", "14.026", 14, "CW", "599 002", "599 016"));
    Add(Contact(QString::fromUtf8("УА3АБ"), QDate(2024, 5, 7), "09:05", "14.027", 14, "CW", "599 003",
                "599 017"));
    Add(Contact("OK1AA", QDate(2024, 5, 7), "09:06", "14.028", 14, "CW", "599 004",
                QString::fromUtf8("599 Müller")));
    TfmEPMAK window(storage_, Hooks());
    window.ShowDesigner();
    window.findChild<QLineEdit*>("CALLSIGN")->setText("DL1AAA");
    window.findChild<QLineEdit*>("NAME")->setText(QString::fromUtf8("Jürgen Иванов"));
    window.findChild<QLineEdit*>("CREATED_BY")->setText("VORNIK log");
    savePath_ = env_.Home() + "out.cbr";
    window.BitBtn1.click();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    const QByteArray bytes = Bytes(savePath_);
    // Passes printable ASCII and the two line end characters; a tab would fail as well.
    for (const char c : bytes)
        EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c <= 0x7E)) << int(c);
    const QString text = QString::fromLatin1(bytes);
    // Both the umlaut and the Cyrillic name are rewritten in Latin letters.
    EXPECT_TRUE(text.contains("NAME: Jurgen Ivanov\r\n")) << text.toStdString();
    // The log keeps "DL1 ABC" as DL1ABC: one field.
    EXPECT_EQ(text.count("QSO:"), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(" K1AB "));
    EXPECT_TRUE(text.contains(" DL1ABC "));
    ASSERT_EQ(warnings_.size(), 1);
    for (const QString& call : {QString::fromUtf8("УА3АБ"), QString("OK1AA")})
        EXPECT_TRUE(warnings_.first().contains(call)) << warnings_.first().toStdString();

    // A header value with no ASCII form is refused, not written.
    window.findChild<QLineEdit*>("NAME")->setText(QString::fromUtf8("王"));
    // A new name, because the file saved above exists and would make the last check fail.
    savePath_ = env_.Home() + "refused.cbr";
    window.BitBtn1.click();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.first().contains(QString::fromUtf8("NAME: 王")));
    EXPECT_FALSE(QFile::exists(savePath_));
}

// A save with nothing to write says why and makes no file: after a refused
// header the log was not generated.
TEST_F(CabrilloWindowTest, ASaveWithNothingToWriteSaysWhyAndMakesNoFile) {
    AddContestLog();
    struct Case {
        const char* what;
        const char* contest;
        const char* reason; // what the save's error names
    };
    // The first two contests are refused when the log is generated. The third is acceptable, but
    // its log is not generated at all, and its reason text also marks that case in the loop.
    const QList<Case> cases{
        {"a tab in a header line", "CQ-WW\tCW", "CONTEST"},
        {"a line break in a header line", "CQ-WW\nCW", "CONTEST"},
        {"nothing generated yet", "CQ-WW-CW", "Generate Cabrillo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfmCabrillo window(storage_, Hooks());
        window.ShowDesigner();
        window.findChild<QLineEdit*>("CALLSIGN")->setText("DL1AAA");
        window.findChild<QLineEdit*>("CONTEST")->setText(QString::fromUtf8(c.contest));
        savePath_ = env_.Home() + "empty.cbr";
        errors_.clear();
        // After a refusal the later save has to name the bad field again instead of writing an
        // empty file.
        if (QByteArray(c.reason) != "Generate Cabrillo") {
            window.BitBtn1.click();
            ASSERT_EQ(errors_.size(), 1) << "the refusal is told";
        }
        // Drops the message from generating, so the count below covers just the save.
        errors_.clear();
        proposed_.clear();
        // This button saves the log already generated and does not generate one itself.
        window.BitBtn2.click();
        EXPECT_FALSE(QFile::exists(savePath_)) << Bytes(savePath_).size() << " bytes written";
        ASSERT_EQ(errors_.size(), 1);
        EXPECT_TRUE(errors_.first().contains(c.reason)) << errors_.first().toStdString();
        // The list is not cleared between the cases, so it shows that no case up to this one
        // opened a file.
        EXPECT_TRUE(opened_.isEmpty());
    }
}

// A value wider than its column is left out of the file and listed with its
// row and the reason; the lines written keep every field in its column.
TEST_F(CabrilloWindowTest, ValuesWiderThanTheirColumnsAreListedByRowNotWritten) {
    Add(Contact("K1AB", QDate(2026, 12, 16), "04:57", "14.000", 14, "SSB", "59 011", "59 102"));
    // Two values are too wide in this contact, the call with 20 characters and the exchange with
    // 12, and the warning must name both.
    Add(Contact("DL9ABCDEFGHIJKLMNOPQ", QDate(2026, 12, 16), "04:58", "14.000", 14, "SSB", "59 012",
                "59 103777777777"));
    Add(Contact("OK1AA", QDate(2026, 12, 16), "04:59", "14.000", 14, "SSB", "59 013", "59 777777777777"));
    // Here the tab is the fault, although the exchange is short enough for its column.
    Add(Contact("OK1AB", QDate(2026, 12, 16), "05:00", "14.000", 14, "SSB", "59 014", "59\t104"));
    TfmEPMAK window(storage_, Hooks());
    window.ShowDesigner();
    window.findChild<QLineEdit*>("CALLSIGN")->setText("UA3AAA");
    window.findChild<QLineEdit*>("CREATED_BY")->setText("VORNIK log");
    savePath_ = env_.Home() + "wide.cbr";
    window.BitBtn1.click();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    const QStringList lines = QString::fromLatin1(Bytes(savePath_)).split("\r\n", Qt::SkipEmptyParts);
    const QStringList qsos = lines.filter(QRegularExpression("^QSO:"));
    // Of the four contacts just the first is written; the count also shows that a wide value is
    // not cut to fit.
    ASSERT_EQ(qsos.size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(qsos.first(), "QSO: 14000 PH 2026-12-16 0457 UA3AAA        59  011    K1AB          59  102");
    ASSERT_EQ(warnings_.size(), 1);
    const QString& box = warnings_.first();
    // Every value of a row that does not fit is named.
    for (const char* row :
         {"2026-12-16 04:58 DL9ABCDEFGHIJKLMNOPQ: SRX \"103777777777\" (12 characters) is wider than an "
          "exchange column of 10; CALL \"DL9ABCDEFGHIJKLMNOPQ\" (20 characters) is wider than its "
          "column of 13",
          "2026-12-16 04:59 OK1AA: SRX \"777777777777\" (12 characters)",
          "2026-12-16 05:00 OK1AB: a tab in \"59\t104\""})
        EXPECT_TRUE(box.contains(QLatin1StringView(row))) << box.toStdString();
    // A tab is an ASCII character, so it must be reported under its own reason.
    EXPECT_FALSE(box.contains("outside ASCII")) << box.toStdString();

    // An address Cabrillo cannot hold is refused before anything is written;
    // a final line break adds no empty address line.
    auto* address = window.findChild<QPlainTextEdit*>("ADDRESS");
    ASSERT_NE(address, nullptr);
    // Breaks both address rules at once: a line of 84 characters where 45 fit, and nine lines
    // where six fit. One error must name both, so the operator can mend them in one go.
    address->setPlainText(QString(84, QLatin1Char('a')) + "\n2\n3\n4\n5\n6\n7\n8\n9");
    savePath_ = env_.Home() + "address.cbr";
    window.BitBtn1.click();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.first().contains("has 84 characters")) << errors_.first().toStdString();
    EXPECT_TRUE(errors_.first().contains("The address has 9 lines")) << errors_.first().toStdString();
    EXPECT_FALSE(QFile::exists(savePath_));
    address->setPlainText("Lenina 1\nMoscow\n");
    // Saves under the path that was just refused, so the file read next can come only from this
    // click.
    window.BitBtn1.click();
    const QString text = QString::fromLatin1(Bytes(savePath_));
    // The first QSO line follows Moscow directly, which rules out an empty ADDRESS line between
    // them.
    EXPECT_TRUE(text.contains("ADDRESS: Lenina 1\r\nADDRESS: Moscow\r\nQSO:")) << text.toStdString();
}

TEST_F(CabrilloWindowTest, ModeMapEditedOutsideIsReadAgain) {
    TfmCabrillo window(storage_, Hooks());
    // Modes are looked up without regard to case, here and for "thor" below.
    EXPECT_EQ(window.Modes().Value("ssb"), "PH") << "the shipped map";
    EXPECT_FALSE(window.Modes().Contains("THOR"));
    window.SpeedButton2.click();
    EXPECT_EQ(opened_, QStringList{CabrilloWindow::ModeMapPath()});
    // An editor that saves by writing a new file under the same name.
    const QString path = CabrilloWindow::ModeMapPath();
    // The new map is written beside the old one and then takes its name, so the file the window
    // first read is gone. Noticing the change must not depend on that file being edited in place.
    Write(path + ".new", "THOR=DG\r\nCW=CW\r\n");
    QFile::remove(path);
    QFile::rename(path + ".new", path);
    // Waits up to ten seconds and lets events run meanwhile, because the window learns of the new
    // file some time after the rename.
    QTRY_VERIFY_WITH_TIMEOUT(window.Modes().Value("thor") == "DG", 10000);
}

} // namespace
