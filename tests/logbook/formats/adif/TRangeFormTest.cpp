/*
 * Drives the range form without a user and checks how its choices depend on each other. The range
 * buttons decide whether the dates and the service boxes are enabled, and the destination boxes
 * clear one another by rules that run on a click. The tests therefore use real clicks where a rule
 * should run and setChecked where a state is just being prepared.
 */
#include "logbook/formats/adif/TRangeForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(TRangeForm, StartsWithTheWholeLogToAFileAndDatesFollowTheChoice) {
    TRangeForm form;
    // isVisible is true only for a widget whose window is shown, so the checks below need this
    // call.
    form.show();
    EXPECT_EQ(form.windowTitle(), "Select range of operation");
    EXPECT_TRUE(form.rbAll->isChecked());
    EXPECT_TRUE(form.SendtoAdinffile->isChecked());
    EXPECT_FALSE(form.deFrom->isEnabled());
    EXPECT_FALSE(form.deTo->isEnabled());
    EXPECT_FALSE(form.FromDate().isValid());
    // The services are offered for a date interval only; the map always.
    for (QCheckBox* service : {form.Savetowwweqslcc, form.ExporttoUarl})
        EXPECT_TRUE(service->isVisible() && !service->isEnabled()) << service->objectName().toStdString();
    EXPECT_TRUE(form.SendtoDxAtlas->isVisible());
    EXPECT_FALSE(form.SendtoDxAtlas->isChecked());

    QTest::mouseClick(form.rbDate, Qt::LeftButton);
    EXPECT_TRUE(form.Savetowwweqslcc->isEnabled() && form.ExporttoUarl->isEnabled());
    EXPECT_TRUE(form.deFrom->isEnabled());
    EXPECT_TRUE(form.deTo->isEnabled());
    EXPECT_EQ(form.FromDate(), QDate::currentDate());
    EXPECT_FALSE(form.ToDate().isValid()) << "the end stays open";
    TRangeForm::SetDate(*form.deTo, QDate(2030, 1, 2));
    EXPECT_EQ(form.ToDate(), QDate(2030, 1, 2));
    // A date emptied again counts as not set.
    TRangeForm::SetDate(*form.deFrom, QDate());
    EXPECT_FALSE(form.FromDate().isValid());

    QTest::mouseClick(form.rbAll, Qt::LeftButton);
    EXPECT_FALSE(form.deFrom->isEnabled());
    // The date widget is read directly as well as through ToDate, which shows that the date itself
    // was emptied.
    EXPECT_FALSE(TRangeForm::DateOf(*form.deTo).isValid()) << "both dates emptied";
    EXPECT_FALSE(form.ToDate().isValid());

    EXPECT_EQ(form.ShowRange(true), QDialog::Accepted) << "the exit export accepts it unseen";
}

TEST(TRangeForm, ChoosingADestinationUnchecksTheOthers) {
    const struct {
        const char* clicked;
        std::vector<const char*> checked; // after the click, of the four boxes
    } cases[] = {
        {"SendtoDxAtlas", {"SendtoDxAtlas", "ExporttoUarl"}},
        {"Savetowwweqslcc", {"Savetowwweqslcc"}},
        {"ExporttoUarl", {"ExporttoUarl"}},
        {"SendtoAdinffile", {"SendtoAdinffile", "ExporttoUarl"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        TRangeForm form;
        form.rbDate->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand to enable the service
        // boxes.
        form.rbDateClick();
        QList<QCheckBox*> boxes{form.SendtoAdinffile, form.SendtoDxAtlas, form.Savetowwweqslcc,
                                form.ExporttoUarl};
        for (QCheckBox* box : boxes)
            box->setChecked(true);
        form.SendtoAdinffile->setChecked(false);
        // Clicking checks the box and runs its rule.
        QCheckBox* box = form.findChild<QCheckBox*>(c.clicked);
        ASSERT_NE(box, nullptr);
        // A click toggles the box, so it has to be unchecked first to end up checked.
        box->setChecked(false);
        box->click();
        QStringList checked;
        // Names are gathered in the order of boxes, and the lists in the table must keep that
        // order to compare equal.
        for (QCheckBox* b : boxes)
            if (b->isChecked())
                checked << b->objectName();
        QStringList expected;
        for (const char* name : c.checked)
            expected << name;
        EXPECT_EQ(checked, expected);
    }
    // Unchecking a box changes nothing else.
    TRangeForm form;
    // This box starts checked, so one click unchecks it.
    form.SendtoAdinffile->click();
    EXPECT_FALSE(form.SendtoAdinffile->isChecked());
    EXPECT_FALSE(form.SendtoDxAtlas->isChecked());
}
