/*
 * Drives two windows through their public controls. The call window looks up the typed call in a
 * CtyResolver and fills its memo, and its download check goes through the installed
 * CtyUpdateService, here a fake that answers later from the event loop. The prefix list window
 * keeps its alternatives sorted, selects those that match a test call and lets them be edited,
 * with the input box replaced by a function.
 */
#include "TestEnvironment.h"
#include "reference/CtyResolver.h"
#include "reference/CtyUpdateService.h"
#include "reference/TfmGetInfoFromCTY.h"
#include "reference/TfmTestPrefixList.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kRealCtyDat = QStringLiteral("/usr/share/hamradio-files/cty.dat");

class FakeUpdateService final : public CtyUpdateService {
public:
    QString StoredUrl() const override { return "http://example.invalid/cty/old/cty.dat"; }
    QString StoredLastModified() const override { return stored; }
    // Answers from the event loop, as a server does.
    void AskServerLastModified(const QString& url, std::function<void(const QString&)> answer) override {
        askedUrl = url;
        // The text is copied now, so a later change of server does not alter an answer under way.
        // The count goes up after the callback returns, so a test that sees it at 1 knows the
        // answer has been dealt with. The timer keeps the address of this object, so a test has to
        // wait for that count before the fake is destroyed.
        QTimer::singleShot(0, [this, answer = std::move(answer), text = server] {
            answer(text);
            ++answered;
        });
    }
    void OpenDownloadWindow(QWidget*) override { ++opened; }

    QString stored;
    QString server;
    QString askedUrl;
    int opened = 0;
    int answered = 0;
};

} // namespace

TEST(TfmGetInfoFromCTY, ShowsTheAnswerForTheTypedCall) {
    CtyResolver resolver;
    ASSERT_TRUE(resolver.LoadFile(kRealCtyDat));
    TfmGetInfoFromCTY window(resolver);
    // The window is a local variable, so closing it must not delete it.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(window.windowTitle(), "Get info from CTY.dat");

    QTest::keyClicks(window.Calling, "ja1abc");
    EXPECT_EQ(window.Calling->text(), "JA1ABC");
    // The DXCC line shows the prefix, not a number, and a whole offset such as 9 has no decimals.
    EXPECT_EQ(window.Memo1->toPlainText(), "Country    Japan\n"
                                           "Continent  AS\n"
                                           "DXCC       JA\n"
                                           "CQ         25\n"
                                           "ITU        45\n"
                                           "TimeDiff   9");
    // The search text is the prefix between a blank and a colon.
    EXPECT_EQ(window.SearchText(), " JA:");

    window.Calling->setText("4S7ABC");
    EXPECT_TRUE(window.Memo1->toPlainText().endsWith("TimeDiff   5.5"));

    // No answer: an empty memo and no search text.
    window.Calling->setText("QQ1ABC");
    EXPECT_EQ(window.Memo1->toPlainText(), "");
    EXPECT_EQ(window.SearchText(), "");
}

TEST(TfmGetInfoFromCTY, OffersTheDownloadOnlyWhenTheServerHasAnotherFile) {
    CtyResolver resolver;
    FakeUpdateService service;
    CtyUpdateService::Install(&service);
    struct Case {
        const char* stored;
        const char* server;
        int opened;
    };
    // An empty stored text counts as different from the server's, while an empty server text is no
    // answer and must not open anything.
    const Case cases[] = {
        {"Tue, 02 May 2023 10:00:00 GMT", "Tue, 02 May 2023 10:00:00 GMT", 0},
        {"Tue, 02 May 2023 10:00:00 GMT", "Mon, 05 Jun 2023 10:00:00 GMT", 1},
        {"", "Mon, 05 Jun 2023 10:00:00 GMT", 1},
        {"Tue, 02 May 2023 10:00:00 GMT", "", 0}, // server not reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        service.stored = c.stored;
        service.server = c.server;
        service.opened = 0;
        service.answered = 0;
        TfmGetInfoFromCTY window(resolver);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        ASSERT_TRUE(window.Timer1->isSingleShot());
        // Called directly, so the test need not wait for the timer to run out.
        window.Timer1Timer();
        EXPECT_EQ(service.askedUrl, service.StoredUrl());
        EXPECT_EQ(service.opened, 0); // nothing waits for the server
        // Runs the event loop until the answer is delivered; before that, opened is 0 in each case
        // and proves nothing.
        QTRY_COMPARE(service.answered, 1);
        EXPECT_EQ(service.opened, c.opened);
    }
    // A window closed before the server answered offers nothing.
    service.stored = "";
    service.server = "Mon, 05 Jun 2023 10:00:00 GMT";
    service.opened = 0;
    service.answered = 0;
    {
        TfmGetInfoFromCTY window(resolver);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.Timer1Timer();
    }
    // The answer still arrives after the window is destroyed, so its callback has to notice that
    // and leave the window alone.
    QTRY_COMPARE(service.answered, 1);
    EXPECT_EQ(service.opened, 0);
    service.opened = 0;
    TfmGetInfoFromCTY window(resolver);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // The button needs no answer from the server: opened is checked without running the event
    // loop.
    window.SpeedButton2->click();
    EXPECT_EQ(service.opened, 1);
    // The fake is a local variable, so the global pointer to it is taken back before it goes.
    CtyUpdateService::Install(nullptr);
}

TEST(TfmGetInfoFromCTY, OneWindowOfTheRunFollowsTheCallAndFreesItselfOnClose) {
    TestEnvironment env;
    // QPointer turns null when the window is deleted, which lets the test see the deletion without
    // touching freed memory.
    QPointer<TfmGetInfoFromCTY> window = TfmGetInfoFromCTY::Open(nullptr, "dl1abc");
    ASSERT_TRUE(window);
    EXPECT_EQ(TfmGetInfoFromCTY::Open(nullptr, "W1AW"), window.data());
    EXPECT_EQ(window->Calling->text(), "W1AW");
    window->close();
    // Closing merely posts the deletion, and no event loop runs here to carry it out, so it is
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(TfmGetInfoFromCTY::Instance(), nullptr);
}

TEST(TfmTestPrefixList, SelectsTheAlternativesThatMatchTheCleanedCall) {
    CtyResolver resolver;
    ASSERT_TRUE(resolver.LoadFile(kRealCtyDat));
    // Holds a reference to the resolver, which therefore has to live as long as the tester is
    // used.
    auto cleaner = [&resolver](QString& call) { return resolver.CleanCall(call); };
    TfmTestPrefixList dialog({"DL", "DA", "D[A-R]", "DL[0-9]ABC$", "[bad"}, "dl1abc/p",
                             PrefixListTester(cleaner));
    EXPECT_EQ(dialog.windowTitle(), "DL1ABC");
    auto selected = [&dialog] {
        QStringList texts;
        for (int i = 0; i < dialog.Mask->count(); ++i)
            if (dialog.Mask->item(i)->isSelected())
                texts << dialog.Mask->item(i)->text();
        return texts;
    };
    // DL1ABC begins with DL, its L lies within A-R, and the pattern ending in $ fits the whole
    // call; the broken [bad is passed over. The rows are in character order, where [ comes after
    // the letters, so D[A-R] follows DL.
    EXPECT_EQ(selected(), QStringList({"DL", "DL[0-9]ABC$", "D[A-R]"}));

    // A text that is no call is tested as typed.
    dialog.eTest->setText("DA//X");
    EXPECT_EQ(dialog.windowTitle(), "DA//X");
    EXPECT_EQ(selected(), QStringList({"DA", "D[A-R]"}));
}

TEST(TfmTestPrefixList, EditInsertDeleteAndHandTheListBack) {
    TfmTestPrefixList dialog({"DL", "DA"}, "DL1ABC", PrefixListTester([](QString& call) {
                                 call = call.trimmed().toUpper();
                                 return true;
                             }));
    // An empty optional stands for a cancelled box. The function below holds references, so
    // setting answer before a trigger decides what the next box returns.
    std::optional<QString> answer;
    QString offered;
    dialog.SetInputBox([&](QWidget*, const QString& initial) {
        offered = initial;
        return answer;
    });

    answer = QString("DK");
    dialog.actInsert->trigger();
    EXPECT_EQ(dialog.Masks(), QStringList({"DA", "DK", "DL"}));

    answer = QString("  ");
    dialog.actInsert->trigger(); // a blank answer adds nothing
    EXPECT_EQ(dialog.Masks().size(), 3);

    // Edit offers the lowest selected alternative: DL matches the test call.
    answer = QString("DM");
    dialog.actEdit->trigger();
    EXPECT_EQ(offered, "DL");
    EXPECT_EQ(dialog.Masks(), QStringList({"DA", "DK", "DM"}));

    answer = std::nullopt; // cancelled
    dialog.Mask->item(0)->setSelected(true);
    dialog.actEdit->trigger();
    EXPECT_EQ(dialog.Masks(), QStringList({"DA", "DK", "DM"}));

    // The new text renews the selection and picks DK; row 0 adds DA by hand, so one delete has to
    // remove two rows.
    dialog.eTest->setText("DK1ABC");
    dialog.Mask->item(0)->setSelected(true);
    dialog.actDelete->trigger(); // DA and DK selected
    EXPECT_EQ(dialog.Masks(), QStringList({"DM"}));

    dialog.OkButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
