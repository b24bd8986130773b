#include "contest/ContestMacro.h"

#include <gtest/gtest.h>

namespace {

ContestMacroValues Values() {
    ContestMacroValues v;
    v.Rst = QStringLiteral("599");
    v.Number = QStringLiteral("010");
    v.UseRst = true;
    v.Cut9 = v.Cut0 = v.Cut1 = true;
    v.LogTime = QTime(14, 7);
    v.Call = QStringLiteral("K1ABC");
    v.MyCall = QStringLiteral("UA3AAA");
    v.TextFirst = QStringLiteral("MO");
    v.TextLast = QStringLiteral("<CALL>");
    v.Test = QStringLiteral("TEST");
    v.Nr = QStringLiteral("5nn tat");
    return v;
}

struct MacroCase {
    const char* text;
    bool forSending;
    const char* expanded;
};

TEST(ContestMacro, ExpandMacroTable) {
    const MacroCase cases[] = {
        {"<RST> <NUMBER>", true, "5nn tat"},
        {"<RST> <NUMBER>", false, "599 010"},
        {"<call> tu <MyCall> <test>", true, "K1ABC tu UA3AAA TEST"},
        {"QRL?<CR><LF>AGN", true, "QRL? AGN"},
        {"<CTIME>", true, "1407"},
        {"<NR>", false, "5nn tat"},
        {"<TEXTFIRST> <TEXTLAST>", true, "MO <CALL>"}, // a value is never read for tokens
        {"<UNKNOWN> <", true, "<UNKNOWN> <"},
    };
    for (const MacroCase& c : cases)
        EXPECT_EQ(ContestMacro::ExpandMacro(QString::fromLatin1(c.text), Values(), c.forSending),
                  QString::fromLatin1(c.expanded))
            << c.text;
    ContestMacroValues noRst = Values();
    noRst.UseRst = false;
    EXPECT_EQ(ContestMacro::ExpandMacro(QStringLiteral("<RST> <NUMBER>"), noRst, false),
              QStringLiteral(" 010"));
}

TEST(ContestMacro, SerialNumberAndReceivedExchange) {
    EXPECT_EQ(ContestMacro::SerialNumberText(1), QStringLiteral("001"));
    EXPECT_EQ(ContestMacro::SerialNumberText(42), QStringLiteral("042"));
    EXPECT_EQ(ContestMacro::SerialNumberText(1000), QStringLiteral("1000"));
    EXPECT_EQ(ContestMacro::ReceivedExchange(QStringLiteral("599"), QStringLiteral("15"), true),
              QStringLiteral("599 15"));
    EXPECT_EQ(ContestMacro::ReceivedExchange(QStringLiteral("599"), QStringLiteral("15"), false),
              QStringLiteral("15"));
    EXPECT_EQ(ContestMacro::MacroNumber(3, false), 300);
    EXPECT_EQ(ContestMacro::MacroNumber(5, false), 500);
    EXPECT_EQ(ContestMacro::MacroNumber(5, true), 5);
    EXPECT_EQ(ContestMacro::MacroNumber(4, false), 4);
}

} // namespace

#include "digimode/macros/MacroFile.h"
#include "digimode/macros/TfmEditMacros.h"

namespace {

TEST(ContestMacroEditor, LineBreaksAreStoredAsCrLfTokens) {
    EXPECT_EQ(MacroFile::StoredText(QStringLiteral("CQ\nTEST\r\n<MYCALL>")),
              QStringLiteral("CQ<CR><LF>TEST<CR><LF><MYCALL>"));
    EXPECT_EQ(MacroFile::EditorText(QStringLiteral("CQ<CR><LF>TEST<cr>K")), QStringLiteral("CQ\nTEST\nK"));
    EXPECT_EQ(ContestMacro::TokenRows(true).size(), 9);
    EXPECT_EQ(ContestMacro::TokenRows(false).size(), 8);
    EXPECT_FALSE(ContestMacro::TokenRows(false).join(QString()).contains(QStringLiteral("<NR>")));
    TfmEditMacros templates;
    templates.SrcList.addItems(ContestMacro::TokenRows(false));
    templates.SrcList.setCurrentRow(0);
    templates.SrcListDblClick();
    EXPECT_EQ(templates.DstList.toPlainText(), QStringLiteral("<CALL>"));
}

TEST(ContestMacroEditor, ATextLongerThanASettingsValueIsRefused) {
    // 599 characters as stored is the most a settings value holds; a line
    // break is stored as the eight characters "<CR><LF>".
    struct Case {
        QString text;
        bool accepted;
    };
    const Case cases[] = {
        {QString(599, QLatin1Char('E')), true},
        {QString(600, QLatin1Char('E')), false},
        {QString(591, QLatin1Char('E')) + QLatin1Char('\n'), true},
        {QString(592, QLatin1Char('E')) + QLatin1Char('\n'), false},
        {QString(1024 * 1024, QLatin1Char('E')), false},
    };
    for (const Case& c : cases) {
        TfmEditMacros editor;
        editor.SrcList.addItems(ContestMacro::TokenRows(true));
        editor.MacroLabel.setText(QStringLiteral("CQ"));
        editor.DstList.setPlainText(c.text);
        editor.OKBtnClick();
        EXPECT_EQ(editor.result() == QDialog::Accepted, c.accepted) << c.text.size();
        EXPECT_EQ(editor.Refusal.text().isEmpty(), c.accepted) << c.text.size();
    }
}

} // namespace
