// The territory look-up over the shipped tables and the CTY.DAT resolver are
// two independent paths (masks and dated rows against a prefix hash, each
// cleaning calls against its own country table); on real calls they must
// name the same DXCC entity.
#include "ShippedTables.h"
#include "TestEnvironment.h"
#include "reference/CtyResolver.h"
#include "reference/TerritoryFinder.h"

#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

const QString kHamradioFiles = QStringLiteral("/usr/share/hamradio-files/");
// The release date of the Debian country files: both paths describe that day.
const QDate kFilesDate(2023, 5, 2);

// cty.csv: primary prefix, name, DXCC number, ... per entity.
QHash<QString, int> DxccByPrimaryPrefix() {
    QHash<QString, int> dxcc;
    QFile file(kHamradioFiles + "cty.csv");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return dxcc;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromLatin1(file.readLine()).split(',');
        if (fields.size() > 2)
            dxcc.insert(fields.at(0), fields.at(2).toInt());
    }
    return dxcc;
}

QStringList MasterScpCalls() {
    QStringList calls;
    QFile file(kHamradioFiles + "MASTER.SCP");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return calls;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            calls.append(line);
    }
    return calls;
}

class TerritoryAgreement : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        cty_ = std::make_unique<CtyResolver>();
        ASSERT_TRUE(cty_->LoadFile(kHamradioFiles + "cty.dat"));
        ctyDxcc_ = DxccByPrimaryPrefix();
        ASSERT_GT(ctyDxcc_.size(), 300);
    }
    static void TearDownTestSuite() { cty_.reset(); }

    // 0 when the path finds nothing.
    static int TablesDxcc(const TerritoryFinder& finder, const QString& call) {
        TFindTerritory t;
        return finder.FindTerritory(call, kFilesDate, t) ? t.DXCC : 0;
    }
    static int CtyDxcc(const QString& call) {
        TFindTerritory t;
        return cty_->FindTerritoryInCty(call, t) ? ctyDxcc_.value(t.ARRLPrefix, -1) : 0;
    }
    static TerritoryFinder MakeFinder() {
        const auto& t = ShippedTables::Get();
        TerritoryFinder finder(t.Countries, t.Provinces, t.UniqueCalls, {});
        finder.SetDaylightSource([] { return false; });
        return finder;
    }

    static std::unique_ptr<CtyResolver> cty_;
    static QHash<QString, int> ctyDxcc_;
};
std::unique_ptr<CtyResolver> TerritoryAgreement::cty_;
QHash<QString, int> TerritoryAgreement::ctyDxcc_;

// Where the paths may differ, and why. Each row must still be needed: a row
// no call meets any more is reported, so a fixed table drops its excuse.
struct KnownDifference {
    const char* CallStart; // the call, or the start of the calls, concerned
    int Tables;            // DXCC from the shipped tables (0: none)
    int Cty;               // DXCC from CTY.DAT (0: none)
    const char* Reason;
};
const KnownDifference kKnownDifferences[] = {
    // Differences of the sources.
    {"JD1BNN/3", 339, 0, "JD3 is in no entity of CTY.DAT; Japan's province masks J[B-S]n take it"},
    {"BS4", 318, 0,
     "the area table gives China all of B[A-LR-Z]n; CTY.DAT lists no BS but Scarborough's BS7"},
    {"VO3", 1, 0, "the area table gives Canada VO[3-9]; CTY.DAT lists only the allocated VO1 and VO2"},
    {"VY3", 1, 0, "the area table gives Ontario V[XY]3; CTY.DAT has no VY3"},
    {"CQ8M", 272, 149,
     "the unique calls place CQ8M in mainland Portugal; CTY.DAT only knows the Azores prefix CQ8"},
    // Differences of the two look-ups by design.
    {"F6GPT/3", 227, 0,
     "F takes no portable digit, so cleaning fails: the territory look-up goes on with the call as given, "
     "the CTY.DAT resolver refuses it"},
    {"I/DL6SP/MM", 0, 248, "maritime mobile: refused by the territory look-up, not by the CTY.DAT resolver"},
};

const KnownDifference* FindKnownDifference(const QString& call, int tables, int cty) {
    for (const KnownDifference& d : kKnownDifferences) {
        if (call.startsWith(QLatin1String(d.CallStart)) && d.Tables == tables && d.Cty == cty)
            return &d;
    }
    return nullptr;
}

} // namespace

TEST_F(TerritoryAgreement, BothPathsNameTheSameEntityForEveryCallOfMasterScp) {
    TestEnvironment env;
    const QStringList calls = MasterScpCalls();
    ASSERT_GT(calls.size(), 30000);
    const TerritoryFinder finder = MakeFinder();

    std::string differences;
    std::map<const KnownDifference*, int> excused;
    int agreeing = 0;
    for (const QString& call : calls) {
        const int tables = TablesDxcc(finder, call);
        const int cty = CtyDxcc(call);
        if (tables == cty) {
            agreeing += tables != 0;
            continue;
        }
        if (const KnownDifference* known = FindKnownDifference(call, tables, cty)) {
            ++excused[known];
            continue;
        }
        differences += call.toStdString() + ": tables " + std::to_string(tables) + ", CTY.DAT " +
                       std::to_string(cty) + "\n";
    }
    EXPECT_TRUE(differences.empty()) << "calls the two paths place differently:\n" << differences;
    for (const KnownDifference& d : kKnownDifferences)
        EXPECT_GT(excused[&d], 0) << "no call needs the excuse for " << d.CallStart
                                  << " any more: " << d.Reason;
    // Nearly every call is placed, and placed alike.
    EXPECT_GT(agreeing, calls.size() - 100);
}

TEST_F(TerritoryAgreement, PortableFormsResolveAlikeInBothPaths) {
    TestEnvironment env;
    const TerritoryFinder finder = MakeFinder();
    const struct {
        const char* Call;
        int Dxcc;
    } cases[] = {
        {"W1AW/KH6", 110},   {"KH6/W1AW", 110},     // Hawaii, prefix after or before the home call
        {"DL1ABC/VP2E", 12}, {"VP2E/DL1ABC", 12},   // Anguilla
        {"K1ABC/VP9", 64},   {"VP9/K1ABC", 64},     // Bermuda
        {"DL1ABC/F", 227},   {"F/DL1ABC", 227},     // a lone letter takes its zero
        {"W1ABC/6", 291},    {"UA9ABC/1", 54},      // portable digits move the call area
        {"DL1ABC/P", 230},   {"DL1ABC/QRP/M", 230}, // operating suffixes are dropped
        {"EA8/DL1ABC", 29},  {"OH0/DL1ABC", 5},     // Canary Islands, Aland Islands
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Call);
        EXPECT_EQ(TablesDxcc(finder, c.Call), c.Dxcc);
        EXPECT_EQ(CtyDxcc(c.Call), c.Dxcc);
    }
}
