/*
 * Checks that the colour window takes in settings, gives them back unchanged, reports them on
 * closing and enables the controls of the chosen scheme. Controls are looked up by object name, so
 * renaming one breaks these tests at a null pointer.
 */
#include "logbook/grid/TfmGrigColor.h"
#include "DistinctQslColors.h"
#include "widgets/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QslColorSettings Distinct() {
    QslColorSettings s = DistinctQslColors(true);
    s.TransparentColor = 1;
    s.ReceivedColumn = "QSOMode";
    s.SentColumn = "ALL";
    return s;
}

TEST(TfmGrigColor, ShowsAndSavesEverySetting) {
    TfmGrigColor window;
    window.SetSettings(Distinct());
    EXPECT_EQ(window.Settings(), Distinct());
    EXPECT_EQ(window.findChild<ColorButton*>("ColorComboBox3")->ColorRef(), 3);
    // The number in a control's name need not be that of its colour: ColorComboBox15 holds 11.
    EXPECT_EQ(window.findChild<ColorButton*>("ColorComboBox15")->ColorRef(), 11);

    QSignalSpy saved(&window, &TfmGrigColor::Saved);
    window.findChild<ColorButton*>("ColorComboBox12")->SetColorRef(255);
    window.show();
    window.close(); // closing saves as well
    // Exactly one signal is expected, so changing a colour must not save by itself.
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.first().at(0).value<QslColorSettings>().DoNotSendColor, 255);
}

TEST(TfmGrigColor, SchemeChoiceEnablesItsControls) {
    TfmGrigColor window;
    auto enabled = [&](const char* name) { return window.findChild<QWidget*>(name)->isEnabled(); };
    // Goes from on to off, so both directions of the switch are covered. The last two controls
    // stay enabled throughout.
    for (bool schemeOne : {true, false}) {
        window.findChild<QCheckBox*>("chk1")->setChecked(schemeOne);
        EXPECT_EQ(enabled("cbbAColumnQSL"), schemeOne);
        EXPECT_EQ(enabled("cbbAColumnQSLs"), schemeOne);
        EXPECT_EQ(enabled("ColorComboBox2"), schemeOne);
        EXPECT_EQ(enabled("ColorComboBox8"), schemeOne);
        EXPECT_EQ(enabled("ColorComboBox13"), !schemeOne);
        EXPECT_EQ(enabled("ColorComboBox15"), !schemeOne);
        EXPECT_TRUE(enabled("ColorComboBox10"));
        EXPECT_TRUE(enabled("TransparentColor"));
    }
}

} // namespace
