// The contest reports in the running program: each item of the log-export
// menu opens its window, one of each kind at a time.
#include "ProgramFixture.h"
#include "logbook/formats/cabrillo/TfmCabrillo.h"
#include "logbook/formats/cabrillo/TfmEPMAK.h"
#include "logbook/formats/edi/TfmEDIformat.h"
#include "logbook/formats/vhfreport/TfmVHFReport.h"
#include "logbook/grid/LogGridView.h"

#include <QTest>

namespace {

class ContestReportsProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartProgram();
        ASSERT_TRUE(window_->LogModel().IsOpen());
    }
};

TEST_F(ContestReportsProgramTest, ExportMenuItemsOpenTheReportWindows) {
    QsoRecord qso;
    qso.CallSign = QStringLiteral("OK1KHL");
    qso.QSODate = QDate(2024, 5, 4);
    qso.QSOTime = QStringLiteral("14:05");
    qso.QSOBand = QStringLiteral("144.300");
    qso.QSOMode = QStringLiteral("SSB");
    qso.QSOReportSent = QStringLiteral("59 001");
    qso.QSOReportRecived = QStringLiteral("59 027 JO70FD");
    const qint64 key = SaveShown(qso);
    window_->DBGrid1->GoToKey(key);

    QAction* cabrillo = MenuItem("CabrilloNew1");
    ASSERT_NE(cabrillo, nullptr);
    EXPECT_EQ(cabrillo->text(), "Cabrillo 2");
    cabrillo->trigger();
    auto* cabrillo2 = window_->findChild<TfmCabrillo*>();
    ASSERT_NE(cabrillo2, nullptr);
    EXPECT_TRUE(cabrillo2->isVisible());
    cabrillo->trigger();
    EXPECT_EQ(window_->findChildren<TfmCabrillo*>().size(), 1) << "one window of the kind";
    // "Test" lays out the QSO the grid stands on.
    QTest::mouseClick(&cabrillo2->Test, Qt::LeftButton);
    EXPECT_TRUE(cabrillo2->Memo1.toPlainText().contains("QSO:   144 PH 2024-05-04 1405")) << cabrillo2->Memo1.toPlainText().toStdString();

    QAction* ermak = MenuItem("Epmak");
    ASSERT_NE(ermak, nullptr);
    ermak->trigger();
    auto* cabrillo3 = window_->findChild<TfmEPMAK*>();
    ASSERT_NE(cabrillo3, nullptr);
    EXPECT_TRUE(cabrillo3->isVisible());
    EXPECT_EQ(cabrillo3->windowTitle(), "Cabrillo 3 (ERMAK)");

    QAction* edi = MenuItem("EDI");
    ASSERT_NE(edi, nullptr);
    edi->trigger();
    auto* ediWindow = window_->findChild<TfmEDIformat*>();
    ASSERT_NE(ediWindow, nullptr);
    EXPECT_TRUE(ediWindow->isVisible());
    EXPECT_GT(ediWindow->SrcList.topLevelItemCount(), 30) << "the shipped header";

    QAction* vhf = MenuItem("VHFRepor");
    ASSERT_NE(vhf, nullptr);
    QString shown;
    dialogs_.modal = [&shown](QDialog& dialog) {
        shown = dialog.metaObject()->className();
        return int(QDialog::Rejected);
    };
    vhf->trigger();
    EXPECT_EQ(shown, "TfmVHFReport");

    ediWindow->close();
    QTRY_VERIFY_WITH_TIMEOUT(window_->findChild<TfmEDIformat*>() == nullptr, 10000);
}

} // namespace
