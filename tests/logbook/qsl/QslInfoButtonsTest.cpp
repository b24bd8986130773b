/*
 * Presses the two manager buttons of the QSL info dialog and watches the route field. The look-up
 * goes to a loopback web server that returns a prepared reply; the list button goes to a callback
 * set by the test. Each dialog starts with the route "OLD", so an unchanged field shows that a
 * refusal, a failure or a cancel wrote nothing.
 */
#include "logbook/qsl/TfmQSLInfo.h"

#include "LoopbackHttpServer.h"
#include "ScriptedDialogs.h"
#include "logbook/qsl/QslManagerWebLookup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kPath = QStringLiteral("/manager/bblogger/bblogger.php");

class QslInfoButtonsTest : public ::testing::Test {
protected:
    std::unique_ptr<TfmQSLInfo> Open(const QString& call) {
        auto dialog = std::make_unique<TfmQSLInfo>("", "OLD", nullptr);
        dialog->CallSign = call;
        dialog->Dialogs = &dialogs;
        // Set before any click, so the look-up goes to the test's server and not to the public
        // service.
        dialog->LookupHost = server.Url(QString());
        dialog->show();
        return dialog;
    }
    // Clicks the look-up button and waits for its answer.
    static void LookUp(TfmQSLInfo& dialog) {
        // The spy must exist before the click, or an answer that comes at once would be lost.
        QSignalSpy finished(&dialog, &TfmQSLInfo::LookupFinished);
        QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
        ASSERT_TRUE(finished.wait(30000));
    }

    LoopbackHttpServer server;
    ScriptedDialogs dialogs;
};

TEST_F(QslInfoButtonsTest, TheLookUpOffersTheManagerTheServiceKnows) {
    // The reply is split at the bars into manager, year and info; the fourth part does not reach
    // the question.
    server.Put(kPath, {.Body = "W3HNK|2024|direct only|extra\n"});
    auto dialog = Open("dl1abc/p");
    EXPECT_EQ(dialog->SpeedButton1->text(), "Find  QSLManager info in to Internet");
    dialogs.answers["Meneger:W3HNK\r  Year:2024\r  Info:direct only"] = false;
    LookUp(*dialog);
    EXPECT_EQ(server.LastTarget(kPath), kPath + "?call=DL1ABC%2FP") << "the call is one encoded value";
    EXPECT_EQ(dialogs.asked, QStringList({"Meneger:W3HNK\r  Year:2024\r  Info:direct only"}));
    EXPECT_EQ(dialog->eQSLvia->text(), "OLD") << "No keeps the route";

    // Without a scripted answer the question counts as accepted, and the manager is written.
    dialogs.answers.clear();
    LookUp(*dialog);
    EXPECT_EQ(dialog->eQSLvia->text(), "W3HNK");
}

TEST_F(QslInfoButtonsTest, AServiceWithoutAManagerOrAFailureLeavesTheRoute) {
    struct Case {
        const char* Call;
        LoopbackHttpServer::Route Reply;
        const char* Shown;
        const char* Query;
    };
    const QList<Case> cases{
        {"JA1XYZ", {.Body = "----no data----"}, "No Meneger avallable", "?call=JA1XYZ"},
        {"K1&X=Y#Z", {.Body = "----"}, "No Meneger avallable", "?call=K1%26X%3DY%23Z"},
        {"AB1CDEFGHIJKLMNOPQR", {.Body = "------"}, "No Meneger avallable", "?call=AB1CDEFGHIJKLMN"},
    };
    // The third call has 19 characters and is cut after the 15th, the N. The second shows that &,
    // = and # are encoded, so they cannot end the value or the query early.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Call);
        server.Put(kPath, c.Reply);
        // The scripted dialogs are shared by the cases, so the messages of the case before must go
        // first.
        dialogs.shown.clear();
        auto dialog = Open(c.Call);
        LookUp(*dialog);
        EXPECT_EQ(dialogs.shown, QStringList({c.Shown}));
        EXPECT_EQ(dialog->eQSLvia->text(), "OLD");
        EXPECT_EQ(server.LastTarget(kPath), kPath + c.Query) << "encoded, cut to 15 characters";
    }

    // A failed request is reported as an error, unlike a reply without a manager, and the button
    // must be usable again afterwards.
    server.Put(kPath, {.Body = "gone", .Status = 500});
    auto dialog = Open("JA1XYZ");
    LookUp(*dialog);
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialog->eQSLvia->text(), "OLD");
    EXPECT_TRUE(dialog->SpeedButton1->isEnabled());
}

TEST_F(QslInfoButtonsTest, TheListButtonWritesTheChosenManager) {
    auto dialog = Open("UA3AAA");
    EXPECT_EQ(dialog->SpeedButton2->toolTip(), "Show Manager");
    QString asked;
    // An empty optional stands for Cancel. The callback reads it by reference, so assigning it
    // below changes the next click's result.
    std::optional<QString> answer;
    dialog->ShowManager = [&](const QString& call) {
        asked = call;
        return answer;
    };
    QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(asked, "UA3AAA");
    EXPECT_EQ(dialog->eQSLvia->text(), "OLD") << "Cancel in the list writes nothing";
    answer = "RA3Z";
    QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(dialog->eQSLvia->text(), "RA3Z");
}

} // namespace
