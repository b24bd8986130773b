// The download window of a reference list against a server on 127.0.0.1:
// the address field asks the server once the typing pauses, and the date
// stored with a good download is the one the server gave the file.
#include "reference/TfmDownloadList.h"
#include "LoopbackHttpServer.h"
#include "TestEnvironment.h"
#include "platform/DataFolder.h"
#include "platform/LastModifiedProbe.h"
#include "widgets/FormStorage.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QByteArray kDate = "Wed, 09 Dec 2026 08:00:00 GMT";

QByteArray ShippedModes() {
    QFile file(DataFolder::SharePath() + "db/modes.xml");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TfmDownloadListTest : public ::testing::Test {
protected:
    TfmDownloadListTest() : storage_(QString(), SecretStore::Backend::FileOnly) {
        server_.Put("/lists/modes.xml", {.Body = ShippedModes(), .LastModified = kDate});
    }
    QString StoredDate() const {
        return storage_.ReadValue(ListDownload::SettingsWindow, "LastmodifiedModeList", QString()).toString();
    }
    // Types into the window's address field as a quick typist does: the
    // window's posted events run between the keys, but no pause comes, however
    // long the machine holds the test up between two keys; its timers run out
    // only after the last key.
    static void TypeQuickly(TfmDownloadList& window, const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(window.edCoutryListURL, c.toLatin1());
            QCoreApplication::sendPostedEvents();
        }
    }

    TestEnvironment env_;
    LoopbackHttpServer server_;
    FormStorage storage_;
};

} // namespace

TEST_F(TfmDownloadListTest, TypingAnAddressAsksTheServerOnceAfterTheLastKey) {
    LastModifiedProbe probe(kEventWaitMs); // no answer here is slow enough to switch probing off
    TfmDownloadList window(ListDownloadSpec::Of(ReferenceList::Modes), storage_, probe);
    window.show();
    window.edCoutryListURL->setFocus();
    window.edCoutryListURL->setText(server_.Url(""));
    const QString path = "/lists/modes.xml";
    TypeQuickly(window, path);
    ASSERT_EQ(window.edCoutryListURL->text(), server_.Url(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Label3->text() == kDate; }, kEventWaitMs));
    EXPECT_EQ(server_.Requests(path), 1);
    for (int length = 1; length < path.size(); ++length)
        EXPECT_EQ(server_.Requests(path.left(length)), 0)
            << "the half-typed " << path.left(length).toStdString();
    EXPECT_FALSE(probe.Tripped());

    // Typing again after the answer asks again, once.
    window.edCoutryListURL->setText(server_.Url(""));
    TypeQuickly(window, path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Label3->text() == kDate; }, kEventWaitMs));
    EXPECT_EQ(server_.Requests(path), 2);
}

TEST_F(TfmDownloadListTest, AGoodDownloadStoresTheServersDateAlsoWhenTheProbeHadGivenUp) {
    // One slow answer has switched the probe off for the run.
    LastModifiedProbe probe(10);
    server_.Put("/slow", {.Body = "x", .DelayMs = 100});
    bool answered = false;
    probe.GetLastModified(server_.Url("/slow"), [&](const QString&) { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, kEventWaitMs));
    ASSERT_TRUE(probe.Tripped());

    TfmDownloadList window(ListDownloadSpec::Of(ReferenceList::Modes), storage_, probe);
    bool finished = false;
    window.SetFollowUp([&](const QStringList&) { finished = true; });
    QStringList errors;
    window.SetErrorDisplay([&](const QString& text) { errors << text; });
    window.show();
    window.edCoutryListURL->setText(server_.Url("/lists/modes.xml"));
    window.OkBitBtn1->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished || !errors.isEmpty(); }, kEventWaitMs));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(StoredDate(), QString::fromLatin1(kDate));
}

TEST_F(TfmDownloadListTest, OnlyTheCountryFileWindowLinksItsRevisionHistory) {
    LastModifiedProbe probe;
    TfmDownloadList cty(ListDownloadSpec::Of(ReferenceList::CtyDat), storage_, probe);
    ASSERT_NE(cty.btnRevisionHistory, nullptr);
    EXPECT_EQ(cty.btnRevisionHistory->text(), "Country File Revision History");
    QList<QUrl> opened;
    cty.OpenUrl = [&](const QUrl& url) { opened << url; };
    cty.btnRevisionHistory->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].path(), "/cty/history.htm");
    TfmDownloadList modes(ListDownloadSpec::Of(ReferenceList::Modes), storage_, probe);
    EXPECT_EQ(modes.btnRevisionHistory, nullptr);
}
