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
    // The windows a menu item opens: modal ones as they are run, the others as shown.
    QList<QPointer<QWidget>> Open(const char* item) {
        QList<QPointer<QWidget>> opened;
        const QWidgetList before = QApplication::topLevelWidgets();
        dialogs_.modal = [this, &opened](QDialog& dialog) {
            modalTexts_[dialog.metaObject()->className()] = TextsMissingFromTheRussianFile(dialog);
            opened << &dialog;
            return int(QDialog::Rejected);
        };
        QAction* action = MenuItem(item);
        EXPECT_NE(action, nullptr) << item;
        if (action)
            action->trigger();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && !before.contains(widget) && widget->isWindow())
                opened << widget;
        dialogs_.modal = nullptr;
        return opened;
    }
    void UseScriptedEngine() {
        window_->findChild<DigitalModeCommands*>()->CreateEngine = [] { return std::make_unique<ScriptedEngine>(); };
    }
    std::map<std::string, std::string> modalTexts_;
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
        const QList<QPointer<QWidget>> opened = Open(item);
        EXPECT_FALSE(opened.isEmpty()) << item;
        for (const QPointer<QWidget>& window : opened) {
            if (!window)
                continue;
            const std::string name = window->metaObject()->className();
            const auto modal = modalTexts_.find(name);
            // The contest window's log grids title their columns with the log's field names.
            const bool titlesTaken = !qobject_cast<TfmContestNew*>(window.data());
            EXPECT_EQ(modal != modalTexts_.end() ? modal->second
                                                 : TextsMissingFromTheRussianFile(*window, titlesTaken, notCaptions),
                      "")
                << item << ": " << name;
        }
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
    const QList<QPointer<QWidget>> digital = Open("MMVari1");
    ASSERT_FALSE(digital.isEmpty());
    auto* window = qobject_cast<TfmMMvari*>(digital.front().data());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Setup1.text(), QString::fromUtf8("Настройка звукового устройства"));
    EXPECT_TRUE(FormTranslator::IsTranslated(*window));
}
