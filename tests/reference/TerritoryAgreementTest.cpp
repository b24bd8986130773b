// The territory look-up over the shipped tables and the CTY.DAT resolver are
// two independent paths (masks and dated rows against a prefix hash, each
// cleaning calls against its own country table); on real calls they must
// name the same DXCC entity.
#include "MasterScpCalls.h"
#include "ShippedTables.h"
#include "TestEnvironment.h"
#include "core/CallsignRules.h"
#include "reference/CtyResolver.h"
#include "reference/TerritoryFinder.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <iterator>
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

// Where the paths may differ, and why: differences of the sources. Each row
// must still be needed: a row no call meets any more is reported, so a fixed
// table drops its excuse.
struct KnownDifference {
    const char* LookupForm; // expression matched at the start of the call's look-up form
    int Tables;             // DXCC from the shipped tables (0: none)
    int Cty;                // DXCC from CTY.DAT (0: none)
    const char* Reason;
};
const KnownDifference kKnownDifferences[] = {
    {"JD[0-9]$", 339, 0,
     "JD with a call area is in no entity of CTY.DAT; Japan's province masks J[B-S]n take it"},
    {"BS[0-9]", 318, 0,
     "the area table gives China all of B[A-LR-Z]n; CTY.DAT lists no BS but Scarborough's BS7"},
    {"V[FOY][0-9]", 1, 0,
     "the area table gives Canada VF, VO and VY with every call area; CTY.DAT lists only VO1, VO2, "
     "VY0 to VY2 and VY9"},
};
// And one more: whole calls that only the area tables' call list places
// (CQ8M in mainland Portugal, VE1AI/1 on Sable Island).
const char* const kListedOnlyInTheCallList = "whole calls that CTY.DAT does not list";

const KnownDifference* FindKnownDifference(const QString& lookupForm, int tables, int cty) {
    for (const KnownDifference& d : kKnownDifferences) {
        const QRegularExpression start(QStringLiteral("^") + QLatin1String(d.LookupForm));
        if (d.Tables == tables && d.Cty == cty && start.match(lookupForm).hasMatch())
            return &d;
    }
    return nullptr;
}

} // namespace

// Every call of the file, and each also as operators sign it away from home:
// portable and mobile, in another call area, at sea or in the air, and
// behind or before a foreign prefix.
QStringList PortableForms(const QStringList& calls) {
    static const char* const before[] = {"R", "U", "K", "W", "F", "G", "VE", "KH6", "VY1", "EA8"};
    static const char* const after[] = {"U", "F", "VO2", "VY0", "KH6", "VP9", "4X"};
    QStringList forms;
    forms.reserve(calls.size() * 4);
    int n = 0;
    for (const QString& call : calls) {
        ++n;
        forms.append(call);
        if (call.contains('/'))
            continue;
        forms.append(call + (n % 2 ? QStringLiteral("/P") : QStringLiteral("/M")));
        forms.append(call + '/' + QString::number(n % 10));
        if (n % 50 == 0)
            forms.append(call + (n % 100 ? QStringLiteral("/MM") : QStringLiteral("/AM")));
        else if (n % 3 == 0)
            forms.append(QString::fromLatin1(before[n % std::size(before)]) + '/' + call);
        else if (n % 3 == 1)
            forms.append(call + '/' + QString::fromLatin1(after[n % std::size(after)]));
    }
    return forms;
}

TEST_F(TerritoryAgreement, BothPathsNameTheSameEntityForEveryCallOfMasterScp) {
    TestEnvironment env;
    const QStringList calls = PortableForms(MasterScpCalls());
    ASSERT_GT(calls.size(), 200000);
    const TerritoryFinder finder = MakeFinder();
    QSet<QString> ctyWholeCalls;
    for (const TCtyRecord& r : cty_->Records())
        if (r.WholeCall)
            ctyWholeCalls.insert(r.AliasPrefix);
    // Found whole among the unique calls, as given or without /P and the like.
    auto listedOnlyInTheCallList = [&](const QString& call) {
        TFindTerritory t;
        const QString listed = WithoutOperatingSuffixes(call);
        return !ctyWholeCalls.contains(call) && !ctyWholeCalls.contains(listed) &&
               (finder.FindUniqueCall(call, kFilesDate, t) || finder.FindUniqueCall(listed, kFilesDate, t));
    };

    std::string differences;
    std::map<const KnownDifference*, int> excused;
    int listedOnly = 0;
    int agreeing = 0;
    for (const QString& call : calls) {
        const int tables = TablesDxcc(finder, call);
        const int cty = CtyDxcc(call);
        if (tables == cty) {
            agreeing += tables != 0;
            continue;
        }
        QString lookupForm = call;
        cty_->CleanCall(lookupForm);
        if (const KnownDifference* known = FindKnownDifference(lookupForm, tables, cty)) {
            ++excused[known];
            continue;
        }
        if (listedOnlyInTheCallList(call)) {
            ++listedOnly;
            continue;
        }
        differences += call.toStdString() + ": tables " + std::to_string(tables) + ", CTY.DAT " +
                       std::to_string(cty) + "\n";
    }
    EXPECT_TRUE(differences.empty()) << "calls the two paths place differently:\n" << differences;
    for (const KnownDifference& d : kKnownDifferences)
        EXPECT_GT(excused[&d], 0) << "no call needs the excuse for " << d.LookupForm
                                  << " any more: " << d.Reason;
    EXPECT_GT(listedOnly, 0) << "no call needs the excuse: " << kListedOnlyInTheCallList;
    // The excuses stay few, and nearly every call is placed, and placed alike.
    int excusedCalls = listedOnly;
    for (const auto& [row, count] : excused)
        excusedCalls += count;
    EXPECT_LT(excusedCalls, 100);
    EXPECT_GT(agreeing, calls.size() * 99 / 100);
}

// Real and portable calls with the entity and zones the country file gives
// them, from both paths.
TEST_F(TerritoryAgreement, RealCallsGetTheirEntityAndZonesInBothPaths) {
    TestEnvironment env;
    const TerritoryFinder finder = MakeFinder();
    const struct {
        const char* Call;
        int Dxcc; // 0: no country
        int CQ;
        int ITU;
    } cases[] = {
        // stations of US possessions signing a mainland call area
        {"KH6ABC/4", 291, 5, 8},
        {"KH2TJ/4", 291, 5, 8},
        {"AL7CE/0", 291, 4, 7},
        {"NP2D/7", 291, 3, 6},
        {"KH6CG/4", 291, 5, 8}, // listed whole
        // a lone letter is its whole country: R and U are European Russia
        {"R/DL1ABC", 54, 16, 29},
        {"9A5J/U", 54, 16, 29},
        {"UN7ZAG/U", 54, 16, 29},
        {"K/K4JST", 291, 5, 8},
        {"W/PA1AA", 291, 5, 8},
        // Canadian places as portable parts, and by their own prefixes
        {"K6ANP/VO2", 1, 2, 9},
        {"W1AW/VY1", 1, 1, 2},
        {"VY1JA", 1, 1, 2},
        {"VY0ABC", 1, 2, 4},
        {"VY2ABC", 1, 5, 9},
        // short Russian calls
        {"RA9WU", 15, 16, 30},
        {"UA9OE", 15, 18, 31},
        {"UA8S", 15, 16, 30},
        // listed stations keep their place when signing /P or /M
        {"TO2Z/P", 453, 39, 53},
        {"K4AB/M", 291, 4, 8},
        {"K4AB/QRP", 291, 4, 8},
        // at sea or in the air only a listed call counts
        {"DL1ABC/AM", 0, 0, 0},
        {"DL6SP/MM", 0, 0, 0},
        {"NQ4I/AM", 291, 5, 8},
        {"N2NL/MM", 291, 7, 8},
        // one-letter blocks of France and the UK with a call area
        {"M0ALA/7", 223, 14, 27},
        {"F6GPT/3", 227, 14, 27},
        // zones the country file gives a prefix of its own
        {"YB8ABC", 327, 28, 54},
        {"BG2AAA", 318, 24, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Call);
        TFindTerritory tables;
        EXPECT_EQ(finder.FindTerritory(c.Call, kFilesDate, tables), c.Dxcc != 0);
        EXPECT_EQ(tables.DXCC, c.Dxcc);
        EXPECT_EQ(tables.CQZone.toInt(), c.CQ);
        EXPECT_EQ(tables.ITUZone.toInt(), c.ITU);
        TFindTerritory cty;
        EXPECT_EQ(cty_->FindTerritoryInCty(c.Call, cty), c.Dxcc != 0);
        EXPECT_EQ(ctyDxcc_.value(cty.ARRLPrefix), c.Dxcc);
        EXPECT_EQ(cty.CQZone.toInt(), c.CQ);
        EXPECT_EQ(cty.ITUZone.toInt(), c.ITU);
    }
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
        {"F6GPT/3", 227},    {"M0ALA/7", 223},      // one-letter blocks take call areas too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Call);
        EXPECT_EQ(TablesDxcc(finder, c.Call), c.Dxcc);
        EXPECT_EQ(CtyDxcc(c.Call), c.Dxcc);
    }
}
