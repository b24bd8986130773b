#include "logbook/TNewLogForm.h"
#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "platform/DataFolder.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class NewLogFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        ASSERT_TRUE(DataFolder::EnsureSeeded());
        SetAdm(&adm_);
        ASSERT_TRUE(adm_.OpenDatabases(QStringLiteral("admin"), QString()));
    }
    void TearDown() override { SetAdm(nullptr); }

    TestEnvironment env_;
    TAdm adm_{QStringList{QStringLiteral("vornik")}};
};

} // namespace

TEST_F(NewLogFormTest, CreateNeedsADescriptionAndALogSet) {
    TNewLogForm form(adm_.LogWorkQuery());
    EXPECT_FALSE(form.CreateButton->isEnabled());
    form.LogName->setText("Home");
    EXPECT_FALSE(form.CreateButton->isEnabled());
    form.LogSet->setText("  ");
    EXPECT_FALSE(form.CreateButton->isEnabled());
    form.LogSet->setText("1");
    EXPECT_TRUE(form.CreateButton->isEnabled());
    form.LogName->clear();
    form.CreateButton->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(LogList(adm_.LogWorkQuery()).All().isEmpty());
}

TEST_F(NewLogFormTest, TheLocatorGivesThePositionWithWestPositiveLongitude) {
    TNewLogForm form(adm_.LogWorkQuery());
    form.Grid->setText("FN31pr");
    form.GridExit();
    EXPECT_EQ(form.Latitude->text(), "41.7292");
    EXPECT_EQ(form.Longitude->text(), "72.7083");
    form.Grid->setText("KO85");
    form.GridExit();
    EXPECT_EQ(form.Longitude->text(), "-37.0000");
    // A text that is no locator leaves the position alone.
    form.Grid->setText("??");
    form.GridExit();
    EXPECT_EQ(form.Latitude->text(), "55.5000");
}

TEST_F(NewLogFormTest, CreateStoresTheLogInTheLogList) {
    TNewLogForm form(adm_.LogWorkQuery());
    form.LogName->setText("Field day");
    form.CallSign->setText("dl0fd");
    form.QTH->setText("Hill");
    form.Grid->setText("JN58");
    form.GridExit();
    form.ITUZone->setText("28");
    form.CQZone->setText("x");
    form.QSLInfo->setText("via bureau");
    form.LogSet->setText("FD");
    form.CreateButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_TRUE(form.CreatedLog());

    const QList<LogConfig> logs = LogList(adm_.LogWorkQuery()).All();
    ASSERT_EQ(logs.size(), 1);
    const LogConfig& log = logs.first();
    EXPECT_EQ(log.LogName, "Field day");
    EXPECT_EQ(log.CallSign, "DL0FD");
    EXPECT_TRUE(log.LogFileName.startsWith("Log_")) << log.LogFileName.toStdString();
    EXPECT_EQ(log.LogFileName.size(), 18);
    EXPECT_EQ(log.LogFileName, form.CreatedLog()->LogFileName);
    EXPECT_DOUBLE_EQ(log.Latitude, 48.5);
    EXPECT_DOUBLE_EQ(log.Longitude, -11.0);
    EXPECT_EQ(log.ITUZone, 28);
    EXPECT_EQ(log.CQZone, 1) << "a zone that is no number is 1";
    EXPECT_EQ(log.QSLInfo, "via bureau");
    EXPECT_EQ(log.LogSet, "FD");
    EXPECT_EQ(log.Grid, "JN58");
    // The table is made when the log is first opened.
    EXPECT_FALSE(adm_.LogTableExists(log.LogFileName));
}

TEST_F(NewLogFormTest, RequiredFieldsAreMarkedAndTheMissingOneIsNamed) {
    TNewLogForm form(adm_.LogWorkQuery());
    form.show();
    // Only the two fields a log cannot be made without carry the mark.
    for (QLineEdit* field : form.findChildren<QLineEdit*>()) {
        auto* layout = form.findChild<QFormLayout*>();
        ASSERT_NE(layout, nullptr);
        auto* label = qobject_cast<QLabel*>(layout->labelForField(field));
        ASSERT_NE(label, nullptr) << field->objectName().toStdString();
        const bool required = field == form.LogName || field == form.LogSet;
        EXPECT_EQ(label->text().endsWith(" *"), required) << label->text().toStdString();
    }
    EXPECT_NE(form.findChild<QLabel*>("RequiredNote"), nullptr);

    struct Step {
        const char* description;
        const char* logSet;
        const char* hint; // empty: no hint shown
    };
    const Step steps[] = {
        {"", "", "Field \"Log description\" must be filled"},
        {"", "1", "Field \"Log description\" must be filled"},
        {"Home", " ", "Field \"Log set\" must be filled"},
        {"Home", "1", ""},
    };
    for (const Step& step : steps) {
        form.LogName->setText(step.description);
        form.LogSet->setText(step.logSet);
        const bool missing = *step.hint != '\0';
        EXPECT_EQ(form.RequiredHint->isVisible(), missing) << step.description << "|" << step.logSet;
        if (missing) {
            EXPECT_EQ(form.RequiredHint->text(), step.hint);
        }
    }

    // Create without a log set stores nothing and leads to the field.
    form.LogSet->clear();
    form.CreateClick();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(LogList(adm_.LogWorkQuery()).All().isEmpty());
    EXPECT_EQ(form.RequiredHint->text(), "Field \"Log set\" must be filled");
    EXPECT_EQ(form.focusWidget(), form.LogSet);
}
