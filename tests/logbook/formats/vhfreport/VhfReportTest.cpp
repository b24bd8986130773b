#include "../ContestLogFixture.h"
#include "logbook/formats/vhfreport/TfmVHFReport.h"
#include "logbook/formats/vhfreport/VhfReportDocument.h"
#include "platform/DataFolder.h"
#include "widgets/FormStorage.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// The text a Debian tool extracts from a written document.
QString ToolText(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

class VhfReportTest : public ContestLogFixture {
protected:
    TfmVHFReport::Hooks Hooks() {
        TfmVHFReport::Hooks hooks;
        hooks.CurrentLog = [this] { return std::optional<LogConfig>(log_); };
        hooks.OpenFile = [this](const QString& path) { opened_ << path; };
        hooks.ShowError = [this](const QString& text) { errors_ << text; };
        hooks.Now = [] { return QDateTime(QDate(2024, 5, 8), QTime(12, 30, 15)); };
        return hooks;
    }
    FormStorage storage_;
    QStringList opened_, errors_;
};

TEST(VhfReportDocument, RowsFillTheTableFromTheLeft) {
    QsoRecord qso;
    qso.QSODate = QDate(2024, 5, 4);
    qso.QSOTime = "09:05";
    qso.DigiBand = 144;
    qso.QSOMode = "SSB";
    qso.CallSign = "OK1KHL";
    qso.QSOReportSent = "59 7";
    qso.QSOReportRecived = "59 27 JO70FD";
    const QStringList row = VhfReportDocument::RowValues(qso);
    ASSERT_EQ(row.size(), VhfReportDocument::kColumns);
    EXPECT_EQ(row.mid(1), QStringList({"144", "SSB", "0905", "OK1KHL", "59", "007", "", "59", "027", "JO70FD"}));

    // A table of five columns takes the first five values; one row fills the data row.
    QTextDocument document;
    document.setHtml("<p>&lt;Title&gt; and &lt;Data9&gt; &lt;Title&gt;</p><table><tr><th>a</th></tr><tr><th>b</th></tr>"
                     "<tr><td></td><td></td><td></td><td></td><td></td></tr></table>");
    VhfReportDocument::ReplacePlaceholders(document, {"Contest", "", "", "", "", "", "", "", "", "last"});
    EXPECT_TRUE(document.toPlainText().startsWith("Contest and last Contest")) << document.toPlainText().toStdString();
    QTextTable* table = VhfReportDocument::FirstTable(document);
    ASSERT_NE(table, nullptr);
    VhfReportDocument::FillTable(*table, {row});

    // Each placeholder is replaced once: values that hold placeholder texts stay as typed.
    QTextDocument typed;
    typed.setHtml("<p>&lt;Title&gt;|&lt;Data1&gt;|&lt;Data2&gt;</p>");
    VhfReportDocument::ReplacePlaceholders(typed, {"<Data2> Cup", "<Title>", "01.01.1970"});
    EXPECT_EQ(typed.toPlainText(), "<Data2> Cup|<Title>|01.01.1970");
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->cellAt(2, 4).firstCursorPosition().block().text(), "OK1KHL");
}

TEST_F(VhfReportTest, ANewReportStartsEmptyWithTheLogsCall) {
    log_.CallSign = QStringLiteral("DL1AAA");
    TfmVHFReport window(storage_, Hooks());
    for (std::size_t i = 0; i < window.E.size(); ++i)
        EXPECT_EQ(window.E[i]->text(), i == 6 ? QStringLiteral("DL1AAA") : QString()) << i;
}

TEST_F(VhfReportTest, ReportOfFiftyContactsAsOdtAndPdf) {
    for (const char* tool : {"odt2txt", "pdftotext"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (Debian packages odt2txt, poppler-utils)";
    for (int i = 0; i < 50; ++i)
        Add(Contact(QStringLiteral("RA%1AB").arg(i, 2, 10, QLatin1Char('0')), QDate(2024, 5, 4),
                    QStringLiteral("10:%1").arg(i, 2, 10, QLatin1Char('0')), "144.300", 144, "SSB",
                    QStringLiteral("59 %1").arg(i + 1), "59 5 KO85WS"));
    TfmVHFReport window(storage_, Hooks());
    window.E[0]->setText("Field Day 2024");
    window.E[2]->clear();
    window.E[6]->setText("RA3AAA");
    window.BitBtn3.click();
    ASSERT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    const QString odt = DataFolder::Path() + "VHFReport/VHFReport_20240508_123015.odt";
    EXPECT_EQ(window.LastOdt(), odt);
    EXPECT_EQ(opened_, QStringList{odt}) << "the report opens in the word processor";

    const QString text = ToolText("odt2txt", {"--width=-1", odt});
    for (const QString& placeholder : VhfReportDocument::Placeholders())
        EXPECT_FALSE(text.contains(placeholder)) << placeholder.toStdString() << " in " << text.toStdString();
    EXPECT_TRUE(text.contains("Field Day 2024"));
    EXPECT_TRUE(text.contains("RA3AAA"));
    const QRegularExpression call("RA\\d\\dAB");
    EXPECT_EQ(text.count(call), 50) << text.toStdString();
    EXPECT_TRUE(text.contains("050")) << "the sent number zero-filled";

    const QString pdf = ToolText("pdftotext", {window.LastPdf(), "-"});
    EXPECT_TRUE(pdf.contains("Field Day 2024")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("RA49AB"));
    EXPECT_EQ(pdf.count(call), 50);
}

} // namespace
