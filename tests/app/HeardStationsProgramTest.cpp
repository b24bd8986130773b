// The heard-stations list in the running program: rows of Callign_list.dat
// tune the rig on a rigctld, notes go back to the file when the window
// closes, and a damaged file is never written over.
#include "ProgramFixture.h"
#include "RigctldServer.h"
#include "app/EntryHelpers.h"
#include "app/NewQsoPanel.h"
#include "app/TfmCallsignList.h"
#include "logbook/entry/CallsignListFile.h"
#include "station/StationModule.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/RigX.h"
#include "station/rig/TfmOmniRig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each test writes the list file before StartProgram() and opens the list through the menu item,
// so the whole way from file to window and back is covered.
class HeardStationsProgramTest : public ProgramFixture {
protected:
    // The frequency is given in tens of hertz, and the field for hertz is worked out from it:
    // "352500" becomes "3525000". The fields are filled by position, so their order has to match
    // the file's columns.
    static CallsignListFile::Record Row(const QString& call, const QString& freq, int mode) {
        CallsignListFile::Record record;
        record.Texts = {call, freq, "12:00:00", "CW", "0", QString::number(freq.toLongLong() * 10), "0",
                        QString::number(mode)};
        return record;
    }

    // A file that cannot be opened gives empty bytes, which fails the comparison with the damaged
    // content as it should.
    QByteArray FileBytes() const {
        QFile file(DataFolder::Path() + "Callign_list.dat");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(HeardStationsProgramTest, ARowClickedTunesTheRigAndTheListGoesBackToItsFileOnClose) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    // The server has to be listening and its address stored before the program starts and connects
    // to its rig.
    StoreRigctldAsRig1(server.Address());
    WriteDataFile("Callign_list.dat",
                  CallsignListFile::Serialize({Row("QQ1QQ", "352500", OmniRigParam::CW_U),
                                               Row("QQ2QQ", "1407050", OmniRigParam::USB)}));
    StartProgram();
    RigX& rig = program_->Station()->OmniRig().Rig1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Status() == int(RigStatus::Online); }, 10000));

    QAction* add = MenuItem("AddtoCallsignlist");
    ASSERT_NE(add, nullptr);
    // The entry panel has no call yet, so the action only opens the list: the two rows from the
    // file are still all there is.
    add->trigger();
    TfmCallsignList* list = window_->Helpers()->CallsignListWindow();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->Rows.rowCount(), 2);
    EXPECT_TRUE(dialogs_.errors.isEmpty());

    // 14.0705 MHz is 1407050 in 10 Hz.
    const QRect cell = list->CallsignList.visualRect(list->Rows.index(1, CallsignList::Call));
    // A single click tunes the rig, while the double click further down takes the call into the
    // entry panel. The rig answers over a connection, so frequency and mode are polled.
    QTest::mouseClick(list->CallsignList.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Freq() == 14070500; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Mode() == OmniRigParam::USB; }, 10000));
    QTest::mouseDClick(list->CallsignList.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(window_->NewQSOPanel->Calling.text(), "QQ2QQ");

    // Noted on the same frequency under another call: the row found by frequency.
    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Calling.setText("QQ3QQ");
    panel.Name.setText("Ivan");
    // The program's own copy of the rig frequency follows the rig with a delay. Noting the call
    // before it arrives could miss the row with that frequency and add a third one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return adm_->RigFrequency == 14070500; }, 10000));
    add->trigger();
    ASSERT_EQ(list->Rows.rowCount(), 2);
    // The call in the found row was replaced, and the row count stayed at 2.
    EXPECT_EQ(list->Rows.Value(1, CallsignList::Call), "QQ3QQ");

    list->close();
    // The file is read only after the window has gone.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window_->Helpers()->CallsignListWindow() == nullptr; }, kEventWaitMs));
    const CallsignListFile::Contents saved = CallsignListFile::Parse(FileBytes());
    ASSERT_TRUE(saved.Error.isEmpty());
    ASSERT_EQ(saved.Records.size(), 2u);
    EXPECT_EQ(saved.Records[0].Texts[CallsignList::Call], "QQ1QQ");
    EXPECT_EQ(saved.Records[1].Texts[CallsignList::Call], "QQ3QQ");
    EXPECT_EQ(saved.Records[1].Texts[CallsignList::OMName], "Ivan");
    EXPECT_EQ(saved.Records[1].Texts[CallsignList::dwFreqHz], "14070500");
}

// The list is built directly on a path, without the program. Nothing calls close(): leaving the
// inner block destroys the window, and the row must be in the file by then.
TEST(HeardStationsWindowTest, TheRowsAreWrittenWhenTheProgramEndsWithTheWindowOpen) {
    QTemporaryDir folder;
    const QString path = folder.filePath("Callign_list.dat");
    {
        TfmCallsignList list(path);
        CallsignList::Station station;
        station.Call = "QQ1QQ";
        list.Rows.AddToCallsignList(station, {}, false);
    }
    const CallsignListFile::Contents saved = CallsignListFile::Read(path);
    ASSERT_EQ(saved.Records.size(), 1u);
    EXPECT_EQ(saved.Records[0].Texts[CallsignList::Call], "QQ1QQ");
}

TEST_F(HeardStationsProgramTest, ADamagedFileIsNamedAndLeftAsItWas) {
    QByteArray damaged = CallsignListFile::Serialize({Row("QQ1QQ", "352500", OmniRigParam::CW_U)});
    // The file now ends three bytes early, so its only record is incomplete.
    damaged.chop(3);
    WriteDataFile("Callign_list.dat", damaged);
    StartProgram();
    window_->NewQSOPanel->Calling.setText("QQ2QQ");
    MenuItem("AddtoCallsignlist")->trigger();
    TfmCallsignList* list = window_->Helpers()->CallsignListWindow();
    ASSERT_NE(list, nullptr);
    // Exactly one error is shown, and it names the file, so the user can find it. The list opens
    // in spite of it.
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors.first().contains("Callign_list.dat"));
    EXPECT_EQ(list->Rows.rowCount(), 1); // the call noted all the same
    list->close();
    // The list holds a new row when it closes, so an ordinary close would have written it.
    // Comparing all the bytes shows that nothing was written after the failed read.
    EXPECT_EQ(FileBytes(), damaged);
}

} // namespace
