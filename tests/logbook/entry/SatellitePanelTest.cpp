/*
 * Shows the panel twice on the same data folder and storage, and checks what the second show
 * selects. The first panel picks a satellite, its mode and then another propagation mode, and is
 * closed; the satellite list is rewritten before the second panel opens.
 */
#include "logbook/entry/TfmAddNewQSOpanel.h"

#include "TestEnvironment.h"
#include "widgets/FormStorage.h"

#include <QComboBox>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SatellitePanelTest : public ::testing::Test {
protected:
    void WriteList(const QString& file, const QByteArray& lines) {
        QFile list(env.Home() + file);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(lines);
    }

    TestEnvironment env;
    FormStorage storage{env.Config() + "registry.ini"};
};

// The choices of one session come back in the next, as far as the lists still reach.
TEST_F(SatellitePanelTest, TheNextShowSelectsTheEntriesChosenLastTime) {
    struct Case {
        const char* name;
        QByteArray satellitesNextTime;
        QString satellite;
        QString propagation;
        QString satelliteMode;
    };
    // While RS-44 is still listed, selecting it again sets the propagation mode to SAT, over the
    // ES picked last. Once it is gone no satellite is selected, and the ES stays.
    const Case cases[] = {
        {"same lists", "AO-7\nRS-44\nSO-50\n", "RS-44", "SAT", "U/V"},
        {"the satellite list shrank", "AO-7\n", "", "ES", "U/V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left a shorter list, so each case starts from the full one.
        WriteList("Satelite.dat", "AO-7\nRS-44\nSO-50\n");
        WriteList("SateliteMode.dat", "V/U\nU/V\n");
        {
            TfmAddNewQSOpanel panel(env.Home(), &storage);
            // The panel lives on the stack, so closing it must not delete it.
            panel.setAttribute(Qt::WA_DeleteOnClose, false);
            panel.show();
            panel.cboxSatelite->setCurrentText("RS-44");
            panel.cboxSatelitemode->setCurrentText("U/V");
            // Another mode picked after the satellite stays until the next show.
            panel.cbPropagationmode->setCurrentIndex(panel.cbPropagationmode->findText("ES"));
            EXPECT_EQ(panel.Fields().PropMode, "ES");
            panel.close();
        }
        WriteList("Satelite.dat", c.satellitesNextTime);
        TfmAddNewQSOpanel panel(env.Home(), &storage);
        panel.setAttribute(Qt::WA_DeleteOnClose, false);
        panel.show();
        EXPECT_EQ(panel.Fields().SatName, c.satellite);
        EXPECT_EQ(panel.Fields().PropMode, c.propagation);
        EXPECT_EQ(panel.Fields().SatMode, c.satelliteMode);
        panel.close();
    }
}

} // namespace
