#include "ProgramFixture.h"
#include "RussianFileCoverage.h"
#include "app/DigitalModeCommands.h"
#include "contest/TfmContestNew.h"
#include "digimode/ScriptedEngine.h"
#include "digimode/window/TfmMMvari.h"
#include "station/rig/TfmOmniRig.h"
#include "station/rig/TfmRigSetup.h"

#include <QApplication>
#include <QPointer>
#include <QSet>

#include <map>

namespace {

class WindowLanguageProgramTest : public ProgramFixture {
protected:
    // The windows a menu item opens, each with its texts missing from the
    // Russian file: modal ones while they run, the others once shown.
    std::map<std::string, std::string> OpenedTexts(const char* item, const QStringList& notCaptions) {
        std::map<std::string, std::string> opened;
        const QWidgetList before = QApplication::topLevelWidgets();
        dialogs_.modal = [&opened, &notCaptions](QDialog& dialog) {
            opened[dialog.metaObject()->className()] = TextsMissingFromTheRussianFile(dialog, true, notCaptions);
            return int(QDialog::Rejected);
        };
        QAction* action = MenuItem(item);
        EXPECT_NE(action, nullptr) << item;
        if (action)
            action->trigger();
        dialogs_.modal = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || before.contains(widget))
                continue;
            // The contest window's log grids title their columns with the log's field names.
            const bool titlesTaken = !qobject_cast<TfmContestNew*>(widget);
            opened[widget->metaObject()->className()] =
                TextsMissingFromTheRussianFile(*widget, titlesTaken, notCaptions);
        }
        return opened;
    }
    void UseScriptedEngine() {
        window_->findChild<DigitalModeCommands*>()->CreateEngine = [] { return std::make_unique<ScriptedEngine>(); };
    }
};

} // namespace

// Every caption, hint and column title of the windows the operator meets most,
// opened from the menus, is in the shipped Russian file.
TEST_F(WindowLanguageProgramTest, TheShippedRussianFileCoversTheWindowsOpenedFromTheMenus) {
    StartProgram();
    UseScriptedEngine();
    const char* const items[] = {"MMVari1", "ContestCWmodule1", "Awardslist1", "ServicesofeQSLccandLOTW1",
                                 "PTTSetup1", "Setup1", "SetupTelnet", "SendcommandTelnet", "Beason"};
    // The test engine's version and the PTT port in the contest window's title.
    const QStringList notCaptions = {QStringLiteral("Modem (Ver:scripted)"), QStringLiteral("PTT: NONE")};
    for (const char* item : items) {
        const std::map<std::string, std::string> opened = OpenedTexts(item, notCaptions);
        EXPECT_FALSE(opened.empty()) << item;
        for (const auto& [name, missing] : opened)
            EXPECT_EQ(missing, "") << item << ": " << name;
    }
    EXPECT_EQ(TextsMissingFromTheRussianFile(program_->Station()->Panel()), "") << "rig panel";
    program_->Station()->ShowRigSetup();
    TfmRigSetup* rigSetup = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* setup = qobject_cast<TfmRigSetup*>(widget))
            rigSetup = setup;
    ASSERT_NE(rigSetup, nullptr);
    EXPECT_EQ(TextsMissingFromTheRussianFile(*rigSetup), "") << "rig settings";
}

// With Russian chosen, a window that is not translated at its creation is
// translated when it first shows.
TEST_F(WindowLanguageProgramTest, WithRussianChosenTheWindowsOpenInRussian) {
    StartProgram(); // the first start makes the log, in the keyboard's language
    StopProgram();
    FormStorage().SaveValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("Uselanguage"), 1);
    StartProgram();
    ASSERT_EQ(adm_->Language, 1);
    UseScriptedEngine();
    OpenedTexts("MMVari1", {});
    TfmMMvari* window = window_->findChild<DigitalModeCommands*>()->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Setup1.text(), QString::fromUtf8("Настройка звукового устройства"));
    EXPECT_TRUE(FormTranslator::IsTranslated(*window));
}
