#include "station/rig/HamlibModeTable.h"
#include "station/rig/HamlibModelList.h"
#include "station/rig/OmniRigParams.h"

#include <gtest/gtest.h>

using namespace OmniRigParam;

TEST(OmniRigParams, EveryRowIsItsBitsLogarithm) {
    const auto& table = Table();
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        EXPECT_EQ(table[i].Bit, 1 << i) << table[i].Name;
        EXPECT_EQ(IndexOf(table[i].Bit), i);
        EXPECT_EQ(NameOf(table[i].Bit), QString::fromLatin1(table[i].Name));
    }
    // A value of several bits is named by its highest.
    EXPECT_EQ(NameOf(USB | CW_U), QString("USB"));
    EXPECT_EQ(IndexOf(0), -1);
    EXPECT_TRUE(NameOf(0).isEmpty());
}

TEST(OmniRigParams, ModeFamiliesAndNames) {
    struct Case {
        int a, b;
        bool same;
    };
    for (const Case& c : {Case{CW_U, CW_L, true}, Case{DIG_U, DIG_L, true}, Case{USB, LSB, true},
                          Case{USB, CW_U, false}, Case{0, USB, false}, Case{USB, 0, false},
                          Case{AM, FM, false}, Case{FREQ, FREQ, true}, Case{FREQA, FREQB, false}})
        EXPECT_EQ(SameModeGroup(c.a, c.b), c.same)
            << NameOf(c.a).toStdString() << " " << NameOf(c.b).toStdString();

    struct Name {
        const char* text;
        int mode;
    };
    for (const Name& n : {Name{"usb", USB}, Name{"  usb ", USB}, Name{"CW_L", CW_L}, Name{"dig_u", DIG_U},
                          Name{"FM", FM}, Name{"RTTY", 0}, Name{"SSB", 0}, Name{"FREQ", 0}, Name{"", 0}})
        EXPECT_EQ(ModeByName(QString::fromLatin1(n.text)), n.mode) << n.text;
}

TEST(HamlibModeTable, ModesMapBothWays) {
    // Reading: every Hamlib mode of a family gives its bit.
    struct Read {
        rmode_t hamlib;
        int bit;
    };
    for (const Read& r :
         {Read{RIG_MODE_CW, CW_U}, Read{RIG_MODE_CWR, CW_L}, Read{RIG_MODE_USB, USB}, Read{RIG_MODE_LSB, LSB},
          Read{RIG_MODE_PKTUSB, DIG_U}, Read{RIG_MODE_RTTYR, DIG_U}, Read{RIG_MODE_PKTLSB, DIG_L},
          Read{RIG_MODE_RTTY, DIG_L}, Read{RIG_MODE_AM, AM}, Read{RIG_MODE_SAM, AM}, Read{RIG_MODE_FM, FM},
          Read{RIG_MODE_WFM, FM}, Read{RIG_MODE_PKTFM, FM}, Read{RIG_MODE_NONE, 0}, Read{RIG_MODE_FAX, 0}})
        EXPECT_EQ(HamlibModeTable::BitOf(r.hamlib), r.bit) << rig_strrmode(r.hamlib);

    // Writing: the bit's first mode the rig offers.
    const rmode_t full = RIG_MODE_CW | RIG_MODE_CWR | RIG_MODE_USB | RIG_MODE_LSB | RIG_MODE_PKTUSB |
                         RIG_MODE_PKTLSB | RIG_MODE_RTTY | RIG_MODE_RTTYR | RIG_MODE_AM | RIG_MODE_FM;
    const rmode_t noData =
        RIG_MODE_CW | RIG_MODE_USB | RIG_MODE_LSB | RIG_MODE_RTTY | RIG_MODE_RTTYR | RIG_MODE_AM;
    struct Write {
        int bit;
        rmode_t offered;
        rmode_t hamlib;
    };
    for (const Write& w :
         {Write{CW_U, full, RIG_MODE_CW}, Write{CW_L, full, RIG_MODE_CWR}, Write{USB, full, RIG_MODE_USB},
          Write{LSB, full, RIG_MODE_LSB}, Write{DIG_U, full, RIG_MODE_PKTUSB},
          Write{DIG_L, full, RIG_MODE_PKTLSB}, Write{AM, full, RIG_MODE_AM}, Write{FM, full, RIG_MODE_FM},
          Write{DIG_U, noData, RIG_MODE_RTTYR}, Write{DIG_L, noData, RIG_MODE_RTTY},
          Write{CW_L, noData, RIG_MODE_NONE}, Write{FM, noData, RIG_MODE_NONE},
          Write{FREQ, full, RIG_MODE_NONE}})
        EXPECT_EQ(HamlibModeTable::ModeFor(w.bit, w.offered), w.hamlib) << NameOf(w.bit).toStdString();

    // What is written reads back as the same bit.
    for (int bit : Modes())
        EXPECT_EQ(HamlibModeTable::BitOf(HamlibModeTable::ModeFor(bit, full)), bit);
    EXPECT_EQ(HamlibModeTable::WriteableBits(noData), CW_U | USB | LSB | DIG_U | DIG_L | AM);
}

TEST(HamlibModelList, ComesFromHamlibWithTheNetworkModel) {
    const QList<HamlibModel> models = HamlibModels();
    ASSERT_GT(models.size(), 100);
    const auto find = [&](int model) {
        return std::find_if(models.begin(), models.end(),
                            [model](const HamlibModel& m) { return m.Model == model; });
    };
    ASSERT_NE(find(NetRigctlModel()), models.end());
    EXPECT_EQ(find(NetRigctlModel())->Name, QString("NET rigctl"));
    ASSERT_NE(find(DummyRigModel()), models.end());
    EXPECT_EQ(find(DummyRigModel())->Name, QString("Dummy"));
    for (int i = 1; i < models.size(); ++i)
        EXPECT_LE(QString::compare(models[i - 1].Manufacturer, models[i].Manufacturer, Qt::CaseInsensitive),
                  0);
}
