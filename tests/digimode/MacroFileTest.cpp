#include "TestEnvironment.h"

#include "digimode/macros/MacroButtonBar.h"
#include "digimode/macros/MacroFile.h"
#include "digimode/macros/TfmEditMacros.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The editor as the operator uses it: the test's steps, then OK; the dialog's result.
std::function<int(QDialog&)> EditWith(std::function<void(TfmEditMacros&)> steps) {
    return [steps](QDialog& dialog) {
        auto& editor = dynamic_cast<TfmEditMacros&>(dialog);
        steps(editor);
        editor.OKBtn.click();
        return editor.result();
    };
}

} // namespace

// A button written and read again is the same; the text is one line in the
// file with its line breaks as "<CR><LF>", colours as decimal COLORREFs.
TEST(MacroFile, RoundTripKeepsEveryValue) {
    TestEnvironment env;
    const MacroFile file(MacroFile::EngineFile());
    const MacroButton written{QStringLiteral("Привет"), MacroFile::StoredText(QStringLiteral("CQ CQ\nDE <MYCALL>")),
                              255, 16711680};
    ASSERT_TRUE(file.Write(7, written));
    EXPECT_EQ(file.Read(7), written);
    const QString bytes = QString::fromUtf8(FileBytes(file.ProfilePath()));
    EXPECT_TRUE(bytes.contains(QStringLiteral("Text7=CQ CQ<CR><LF>DE <MYCALL>\n"))) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(QStringLiteral("BTColor7=255")));
    EXPECT_TRUE(bytes.contains(QStringLiteral("BTFColor7=16711680")));
    EXPECT_EQ(MacroFile::EditorText(file.ReadText(7)), QStringLiteral("CQ CQ\nDE <MYCALL>"));
}

// A file from Windows in CP1251 is read right; a missing colour is the
// window colour and is written into the file.
TEST(MacroFile, ReadsCodePageFilesAndWritesDefaults) {
    TestEnvironment env;
    const QString path = env.Home() + QStringLiteral("MMvariMacro.ini");
    WriteBytes(path, TextCodec::Encode(QStringLiteral("[Macros]\r\nLabel1=Ответ\r\nText1=<TX>Привет<cr><lf>73\r\n"),
                                       TextCodec::Form::CodePage));
    const MacroFile file(MacroFile::EngineFile());
    const MacroButton button = file.Read(1);
    EXPECT_EQ(button.Label, QStringLiteral("Ответ"));
    EXPECT_EQ(MacroFile::EditorText(button.Text), QStringLiteral("<TX>Привет\n73"));
    EXPECT_EQ(button.Color, MacroFile::WindowColour);
    EXPECT_EQ(button.FontColor, 0);
    EXPECT_TRUE(FileBytes(file.ProfilePath()).contains("BTColor1=13094611"));
    EXPECT_EQ(file.ReadRange(1, 1).front(), button) << "the bar's loading reads the same";
}

// The editor through the button's right click: a text too long for the file
// is refused and the file keeps its text; one that fits is stored in two lines.
TEST(MacroEditor, RefusesTextsTheFileCannotHold) {
    TestEnvironment env;
    MacroButtonBar bar;
    bar.LoadMacroButtons(false);
    const MacroFile& file = bar.FileOf(3);
    ASSERT_TRUE(file.Write(3, MacroButton{QStringLiteral("CQ"), QStringLiteral("<TX>CQ"), MacroFile::WindowColour, 0}));

    QString refusal;
    bar.ExecModal = EditWith([&](TfmEditMacros& editor) {
        EXPECT_EQ(editor.DstList.toPlainText(), QStringLiteral("<TX>CQ"));
        // 592 characters and one line break: 600 as stored.
        editor.DstList.setPlainText(QString(296, 'A') + '\n' + QString(296, 'B'));
        editor.OKBtn.click();
        refusal = editor.Refusal.text();
    });
    QTest::mouseClick(bar.Buttons[2], Qt::RightButton);
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_EQ(file.ReadText(3), QStringLiteral("<TX>CQ"));

    bar.ExecModal = EditWith([](TfmEditMacros& editor) {
        editor.DstList.setPlainText(QString(295, 'A') + '\n' + QString(296, 'B'));
        editor.MacroLabel.setText(QStringLiteral("Long"));
    });
    EXPECT_TRUE(bar.EditMacro(3));
    EXPECT_EQ(file.ReadText(3), QString(295, 'A') + QStringLiteral("<CR><LF>") + QString(296, 'B'));
    EXPECT_EQ(bar.Buttons[2]->text(), QStringLiteral("Long"));
}

// Tokens come in from the list bottom row first; a right click with Ctrl
// does not edit; "Default color" stores the window colour, a cancelled font
// colour leaves the caption colour.
TEST(MacroEditor, TokensColoursAndClicks) {
    TestEnvironment env;
    MacroButtonBar bar;
    bar.LoadMacroButtons(false);
    int opened = 0;
    bar.ExecModal = [&](QDialog&) { return ++opened, int(QDialog::Rejected); };
    QTest::mouseClick(bar.Buttons[0], Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(opened, 0);
    QTest::mouseClick(bar.Buttons[0], Qt::RightButton);
    EXPECT_EQ(opened, 1);

    ASSERT_TRUE(bar.FileOf(105).Write(105, MacroButton{QStringLiteral("A"), QString(), 255, 32768}));
    bar.ExecModal = EditWith([](TfmEditMacros& editor) {
        editor.DstList.clear();
        for (int row : {0, 6, 7, 10}) // "<TX>", a separator, "<CALL>", "<NAME>"
            editor.SrcList.item(row)->setSelected(true);
        editor.IncludeBtn.click();
        editor.ChooseColor = [](const QColor&) { return std::nullopt; };
        editor.Font1Click();
        editor.Defaultcolor1Click();
    });
    ASSERT_TRUE(bar.EditMacro(105));
    const MacroButton stored = bar.FileOf(105).Read(105);
    EXPECT_EQ(stored.Text, QStringLiteral("<NAME><CALL><TX>"));
    EXPECT_EQ(stored.Color, MacroFile::WindowColour);
    EXPECT_EQ(stored.FontColor, 32768);
    EXPECT_EQ(bar.FileOf(105).FileName(), MacroFile::CatFile());
    EXPECT_FALSE(bar.Buttons[104]->styleSheet().contains(QStringLiteral("background")));

    // A click hands the text on as it is in the file now.
    QSignalSpy clicked(&bar, &MacroButtonBar::MacroClicked);
    bar.Buttons[104]->click();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().first().toString(), QStringLiteral("<NAME><CALL><TX>"));
}
