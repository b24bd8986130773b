// The "Callbook QRZ" window over a QRZ CD fixture laid out byte for byte.
#include "QrzCdFixture.h"
#include "lookup/callbook/TfmCallbookDialog.h"

#include <QTest>

#include <gtest/gtest.h>

// A record is split at its commas into fields. The sample line has 15, the last two being
// PreviousCall and PreviousClass, and the empty ones between HIRAM and the street give no line in
// the memo.
TEST(TfmCallbookDialog, RecordLinesNeedFourteenFields) {
    const QStringList full = TfmCallbookDialog::RecordLines(
        "W1AW", "W 1AW,MAXIM,,HIRAM,,,,,225 MAIN ST,NEWINGTON,CT,06111,E,W1XX,A\n");
    EXPECT_EQ(full,
              (QStringList{"Callsign       : W 1AW", "", "FirstName      : HIRAM", "LastName       : MAXIM",
                           "", "MailStreet     : 225 MAIN ST", "MailCity       : NEWINGTON",
                           "MailState      : CT", "ZipCode        : 06111", "", "LicenseClass   : E",
                           "PreviousCall   : W1XX", "PreviousClass  : A"}));

    struct Case {
        const char* line;
        QString last; // the memo's last line
    };
    // Ending at W1XX leaves 14 fields, which is enough: the record is shown with an empty
    // PreviousClass. Ending at E leaves 13, so the call is reported as not found, just like an
    // empty line.
    const Case cases[] = {
        {"W 1AW,MAXIM,,HIRAM,,,,,ST,CITY,CT,06111,E,W1XX\n", "PreviousClass  : "},
        {"W 1AW,MAXIM,,HIRAM,,,,,ST,CITY,CT,06111,E\n", "Error searching for : W1AW"},
        {"", "Error searching for : W1AW"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfmCallbookDialog::RecordLines("W1AW", c.line).last(), c.last) << c.line;
}

TEST(TfmCallbookDialog, SearchesTheCdAsTheOperatorTypesAndSurvivesADamagedIndex) {
    QrzCdFixture cd;
    cd.Write({"Q 1ABC", "QQ1ABC", "W 1AW", "K 2XYZ"}, 64);
    QrzCdFiles files([&] { return QStringList{cd.Root()}; });
    TfmCallbookDialog dialog(files);
    QStringList shown;
    dialog.ShowCallInfo = [&](const QString& call) { shown << call; };

    // Typed in the Russian layout: the keys under the letters count.
    for (const QChar typed : QString::fromUtf8("йй1фис"))
        dialog.CallSign.insert(typed);
    // On a Russian keyboard й, ф, и and с sit on the keys Q, A, B and C, so йй1фис becomes QQ1ABC
    // while the digit stays as typed.
    EXPECT_EQ(dialog.CallSign.text(), "QQ1ABC");
    QTest::keyClick(&dialog.CallSign, Qt::Key_Return);
    EXPECT_TRUE(dialog.Memo1.toPlainText().startsWith("Callsign       : QQ1ABC\n\nFirstName      : FIRST"))
        << dialog.Memo1.toPlainText().toStdString();
    EXPECT_EQ(dialog.windowTitle(), "QQ1ABC-" + QString::fromLatin1(QrzCdLine("QQ1ABC")).trimmed());
    EXPECT_EQ(shown, QStringList{"QQ1ABC"});

    // Showing the window searches at once.
    dialog.CallSign.setText("N9ZZZ");
    dialog.show();
    EXPECT_EQ(dialog.Memo1.toPlainText(), "Error searching for : N9ZZZ");

    QrzCdFiles damaged([&] { return QStringList{cd.Root()}; });
    // The index is now 48 bytes with letters among its digits, while the record file still holds W
    // 1AW. The search must end in the error line instead of an exception.
    cd.WriteFiles(QByteArray(16, ' ') + "12AB5678" + QByteArray(24, ' '), QrzCdLine("W 1AW"));
    TfmCallbookDialog broken(damaged);
    broken.CallSign.setText("W1AW");
    broken.Button1.click();
    EXPECT_TRUE(broken.Memo1.toPlainText().startsWith("Error searching for : W1AW"));

    // The memo gets a text first, so that its being empty afterwards proves that a click without a
    // call clears it.
    dialog.Memo1.setPlainText("x");
    dialog.CallSign.clear();
    dialog.Button1.click();
    EXPECT_TRUE(dialog.Memo1.toPlainText().isEmpty());
}
