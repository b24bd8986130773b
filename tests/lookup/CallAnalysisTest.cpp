// The call analysis over a small host: which steps run for a new and for an
// unchanged call, what fills the correspondent's fields, and what is left
// behind when it stops early or fails.
#include "lookup/CallAnalysis.h"
#include "logbook/entry/NewQsoEntryState.h"
#include "lookup/CallAnalysisHost.h"
#include "lookup/PreviousContactsDisplay.h"
#include "lookup/callbook/CallbookSources.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

class FakeHost : public CallAnalysisHost {
public:
    AnalysedEntry ReadEntry() const override { return entry; }
    void WriteEntry(const AnalysedEntry& written) override {
        entry = written;
        events << "write";
    }
    void SaveQso() override { events << "save:" + entry.Name; }
    void FrequencyChanged(int hz) override { events << "freq:" + QString::number(hz); }
    void ActivateKeyboardLayout(int index) override { events << "layout:" + QString::number(index); }
    std::optional<QString> RequestLinkedLocator() override {
        events << "locator";
        return std::nullopt;
    }
    void ShowCountryMap() override { events << "map"; }
    void NotifyAutomationClients(int what) override { events << "auto:" + QString::number(what); }
    void ShowStation(const QString&, const GeoPosition&, const QString&, const GeoPosition&) override {
        throw std::runtime_error("no map");
    }

    AnalysedEntry entry;
    QStringList events;
};

class FakePrevious : public PreviousContactsDisplay {
public:
    void FindPreviousQsos(const QString& call, bool) override {
        current.reset();
        if (auto found = contacts.find(call); found != contacts.end())
            current = found->second;
    }
    void ClosePreviousQsos() override { current.reset(); }
    std::optional<PreviousQso> CurrentPreviousQso() const override { return current; }
    void ShowWorkedStatus(bool active, const QString& call) override {
        worked << (active ? call : QStringLiteral("-"));
    }

    // The newest contact the grid would show for a call as entered.
    std::map<QString, PreviousQso> contacts;
    std::optional<PreviousQso> current;
    QStringList worked;
};

class FakeCallbooks : public CallbookSources {
public:
    void AskAll(const QString& call, TFindCallbook& answer) override {
        asked << call;
        const auto fill = [](QString& field, const QString& value) {
            if (field.trimmed().isEmpty() && !value.trimmed().isEmpty())
                field = value;
        };
        if (auto found = book.find(call); found != book.end()) {
            fill(answer.Name, found->second.Name);
            fill(answer.QTH, found->second.QTH);
            fill(answer.Grid, found->second.Grid);
            fill(answer.QSLVia, found->second.QSLVia);
            if (!found->second.Note.trimmed().isEmpty())
                answer.Note = found->second.Note;
        }
    }
    std::map<QString, TFindCallbook> book;
    QStringList asked;
};

class CallAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override {
        analysis_.SetTerritoryLookup([this](const QString& call, const QDate&, TFindTerritory& t) {
            lookedUp_ << call;
            if (call.startsWith("VP8")) {
                t.Country = "Falkland Is.";
                t.ARRLPrefix = "VP8";
                t.Prefix = "VP8";
                t.Latitude = -51.63;
                t.Longitude = -58.72;
                t.TimeDiff = -3;
                t.Status = "Active";
                t.QSL = "via bureau";
                return true;
            }
            if (!call.startsWith("DL"))
                return false;
            t.Country = "Fed. Rep. of Germany";
            t.Continent = "EU";
            t.CQZone = "14";
            t.ITUZone = "28";
            t.Prefix = "DL";
            t.ARRLPrefix = "DL";
            t.DXCC = 230;
            t.Latitude = 51.0;
            t.Longitude = 10.0;
            t.TimeDiff = 1.0;
            t.Status = "Active";
            return true;
        });
        analysis_.SetManagerLookup([this](const QString& call) -> std::optional<QString> {
            managerAsked_ << call;
            if (auto found = managers_.find(call); found != managers_.end())
                return found->second;
            return std::nullopt;
        });
        analysis_.SetPreviousContactsDisplay(&previous_);
        analysis_.SetCallbookSources(&callbooks_);
        options_.LogOpen = true;
        options_.Home = {48.15, 11.58}; // JN58td
    }

    bool Analyse(const QString& call) {
        host_.entry.Calling = call;
        return analysis_.AnalyseCall(call, options_);
    }

    NewQsoEntryState state_;
    FakeHost host_;
    FakePrevious previous_;
    FakeCallbooks callbooks_;
    CallAnalysis analysis_{state_, host_};
    CallAnalysisOptions options_;
    QStringList lookedUp_;
    QStringList managerAsked_;
    std::map<QString, QString> managers_;
};

TEST_F(CallAnalysisTest, ANewCallShowsItsTerritoryAndTheSameCallAgainOnlyRefreshesTheFields) {
    EXPECT_TRUE(Analyse("DL1ABC"));
    const AnalysedEntry& e = host_.entry;
    EXPECT_EQ(e.Territory, "Fed. Rep. of Germany");
    EXPECT_EQ(e.mDxPrefix, "DL");
    EXPECT_EQ(e.Dxcc, 230);
    EXPECT_EQ(e.Latitude, "51.00`N");
    EXPECT_EQ(e.Longitude, "10.00`E");
    EXPECT_FALSE(e.Distance.isEmpty());
    EXPECT_EQ(state_.FDxTimeDiff, 1.0);
    EXPECT_TRUE(state_.FValidDx);
    EXPECT_EQ(state_.LastAnalysedCall, "DL1ABC");
    EXPECT_EQ(previous_.worked, QStringList{"DL1ABC"});
    // A failing map hand-over does not stop the analysis; the clients hear of it last.
    EXPECT_EQ(host_.events.mid(host_.events.size() - 3), (QStringList{"write", "map", "auto:1"}));

    // The same call, in another letter case: the territory is not looked up
    // again and the panel is not reset, but the call books are asked again.
    host_.entry.Territory = "kept";
    host_.entry.Name = "Typed";
    callbooks_.book["dl1abc"].Name = "Hans";
    EXPECT_FALSE(Analyse("dl1abc"));
    EXPECT_EQ(lookedUp_, QStringList{"DL1ABC"});
    EXPECT_EQ(host_.entry.Territory, "kept");
    EXPECT_EQ(host_.entry.Name, "Typed") << "the call book fills blank fields only";
    EXPECT_EQ(callbooks_.asked, (QStringList{"DL1ABC", "dl1abc"}));

    // A cleared LastAnalysedCall forces the full analysis: the panel is reset first.
    state_.LastAnalysedCall.clear();
    EXPECT_TRUE(Analyse("DL1ABC"));
    EXPECT_EQ(lookedUp_, (QStringList{"DL1ABC", "DL1ABC"}));
    EXPECT_EQ(host_.entry.Territory, "Fed. Rep. of Germany");

    // An unknown call says so; a call that is none resets everything.
    EXPECT_FALSE(Analyse("QQ1QQ"));
    EXPECT_EQ(host_.entry.Territory, "Unknown location");
    EXPECT_EQ(state_.FDxTimeDiff, NewQsoEntryState::UnknownTimeDiff);
    host_.entry.Name = "Typed";
    EXPECT_FALSE(Analyse("D"));
    EXPECT_TRUE(host_.entry.Territory.isEmpty());
    EXPECT_TRUE(host_.entry.Name.isEmpty());
    EXPECT_TRUE(state_.LastAnalysedCall.isEmpty());
    EXPECT_EQ(previous_.worked.last(), "-");
}

TEST_F(CallAnalysisTest, PendingValuesAreAppliedOnceAndEmptiedAlsoWhenTheAnalysisStopsEarly) {
    const QStringList values{"NAME=Ivan",     "QTH=Omsk",     "RST_SENT=579",
                             "QSL_VIA=UA9XX", "FREQ=14.0745", "SAVE=Y"};
    struct Case {
        const char* name;
        bool logOpen;
        const char* call;
        bool applied;
    };
    for (const Case& c : {Case{"no log", false, "DL1ABC", false}, Case{"no call", true, "D", false},
                          Case{"analysed", true, "DL1ABC", true}}) {
        host_ = FakeHost();
        state_.LastAnalysedCall.clear();
        options_.LogOpen = c.logOpen;
        analysis_.FPendingValues = values;
        Analyse(c.call);
        EXPECT_TRUE(analysis_.FPendingValues.isEmpty()) << c.name;
        EXPECT_EQ(host_.entry.Name == "Ivan", c.applied) << c.name;
        EXPECT_EQ(host_.events.contains("save:Ivan"), c.applied) << c.name;
        if (!c.applied)
            continue;
        EXPECT_EQ(host_.entry.QTH, "Omsk");
        EXPECT_EQ(host_.entry.Reportsent, "579");
        EXPECT_EQ(host_.entry.MNotesForQSO, " UA9XX") << "the QSL route is kept in the note";
        EXPECT_TRUE(host_.events.contains("freq:14074500"));
        // The fields are back in the window before the contact is saved.
        EXPECT_LT(host_.events.lastIndexOf("write"), host_.events.indexOf("save:Ivan"));
        EXPECT_FALSE(analysis_.PendingSave) << "the save request is used up";
    }
    // With the rig in control the frequency of an outside program is ignored.
    options_.OmniRigCAT = true;
    host_.events.clear();
    analysis_.FPendingValues = QStringList{"FREQ=7.01"};
    Analyse("DL1ABC");
    EXPECT_FALSE(host_.events.join(' ').contains("freq:"));
}

TEST_F(CallAnalysisTest, EarlierContactsCallBooksAndTheManagerTableFillTheFieldsInTheirOrder) {
    PreviousQso portable;
    portable.CallSign = "DL1ABC/P";
    portable.OMName = "Hans";
    portable.OMQTH = "Field day site";
    portable.Grid = "JO40AA";
    portable.QSLManager = "DL9QQ";
    previous_.contacts["DL1ABC"] = portable;
    PreviousQso home = portable;
    home.CallSign = "DL2XYZ";
    home.OMQTH = "Berlin";
    home.IOTA = "EU-001";
    home.State = "BE";
    previous_.contacts["DL2XYZ"] = home;
    callbooks_.book["DL1ABC"] = TFindCallbook{"", "Johann", "Munich", "", "", "", "DL7CB", "from the book"};
    callbooks_.book["DL2XYZ"] = TFindCallbook{"", "", "", "", "", "", "DL7CB", ""};
    managers_["DL2XYZ"] = "DL5MGR";

    // A contact under another form of the call gives only the name; the call
    // book completes the rest, and its QSL route is used when nothing else gave one.
    Analyse("DL1ABC");
    EXPECT_EQ(host_.entry.Name, "Hans");
    EXPECT_EQ(host_.entry.QTH, "Munich");
    EXPECT_TRUE(host_.entry.WorkedBefore);
    EXPECT_EQ(host_.entry.MNotesForQSO, "from the book");
    EXPECT_EQ(host_.entry.SQLVia, "DL7CB");
    EXPECT_FALSE(host_.entry.ManagerFound);
    EXPECT_EQ(managerAsked_, QStringList{"DL1ABC"}) << "a call that is its own base call is asked once";

    // The identical call gives locator, QTH, IOTA, states and manager; the
    // manager table wins over the contact's manager. The note the call book
    // wrote for the last call goes with it.
    Analyse("DL2XYZ");
    EXPECT_EQ(host_.entry.QTH, "Berlin");
    EXPECT_EQ(host_.entry.mGrid, "JO40AA");
    EXPECT_EQ(host_.entry.IOTA, "EU-001");
    EXPECT_EQ(host_.entry.State, "BE");
    EXPECT_EQ(host_.entry.SQLVia, "DL5MGR");
    EXPECT_TRUE(host_.entry.ManagerFound);
    EXPECT_TRUE(host_.entry.MNotesForQSO.isEmpty());
    // The locator moves the DX from the territory's position to the subsquare's centre.
    EXPECT_EQ(host_.entry.Latitude, "50.02`N");
    EXPECT_EQ(host_.entry.Longitude, "8.04`E");

    // The manager of the base call serves a portable call.
    managerAsked_.clear();
    Analyse("DL2XYZ/P");
    EXPECT_EQ(managerAsked_, (QStringList{"DL2XYZ/P", "DL2XYZ"}));
    EXPECT_EQ(host_.entry.SQLVia, "DL5MGR");
}

TEST_F(CallAnalysisTest, ANoteStaysWithTheStationItWasWrittenFor) {
    callbooks_.book["DL1ABC"].Note = "from the book";
    callbooks_.book["DL2XYZ"].Name = "Udo";
    struct Case {
        const char* writtenFor; // the call in the field when the note was typed
        const char* nextCall;
        bool kept;
    };
    const Case cases[] = {
        {"DL1ABC", "DL2XYZ", false}, // another station
        {"DL1ABC", "dl1abc", true},  // the same station, analysed again
        {"", "DL2XYZ", false},       // typed before any call
        {"DL2XYZ", "DL2XYZ", true},  // written with its call, before the call's analysis
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.writtenFor) + " -> " + c.nextCall;
        host_ = FakeHost();
        state_.LastAnalysedCall.clear();
        Analyse("DL1ABC");
        ASSERT_EQ(host_.entry.MNotesForQSO, "from the book") << name;
        host_.entry.MNotesForQSO = "sked 21:00";
        host_.entry.NoteCall = c.writtenFor;
        if (QLatin1String(c.writtenFor) == QLatin1String("DL1ABC")) {
            Analyse("DL1ABC");
            EXPECT_EQ(host_.entry.MNotesForQSO, "sked 21:00") << name << ": a call-book note does not replace it";
            state_.LastAnalysedCall.clear(); // the analyse button
            Analyse("DL1ABC");
            EXPECT_EQ(host_.entry.MNotesForQSO, "sked 21:00") << name << ": nor does a full analysis";
        }
        Analyse(c.nextCall);
        EXPECT_EQ(host_.entry.MNotesForQSO, c.kept ? "sked 21:00" : "") << name;
    }
    EXPECT_EQ(host_.entry.Name, "Udo");
}

TEST_F(CallAnalysisTest, ProtectedCorrespondentDataAreNeitherClearedNorFilled) {
    callbooks_.book["DL1ABC"].Name = "Hans";
    host_.entry.CheckCallgign = true;
    host_.entry.Name = "Kept";
    host_.entry.mGrid = "JO62";
    Analyse("DL1ABC");
    EXPECT_EQ(host_.entry.Name, "Kept");
    EXPECT_EQ(host_.entry.mGrid, "JO62");
    EXPECT_TRUE(callbooks_.asked.isEmpty());
    EXPECT_EQ(host_.entry.Territory, "Fed. Rep. of Germany") << "the territory is still shown";
    EXPECT_EQ(previous_.worked, QStringList{"DL1ABC"});
}

TEST_F(CallAnalysisTest, LocatorAndKeyboardLayoutFollowTheTerritory) {
    // Computed locator from the territory's position.
    options_.AutoGrid = true;
    Analyse("VP8ABC");
    EXPECT_EQ(host_.entry.mGrid, "GD08PI");
    EXPECT_TRUE(host_.events.contains("locator")) << "the linked program is asked first";
    EXPECT_EQ(host_.entry.SQLVia, "via bureau");
    EXPECT_EQ(state_.FDxTimeDiff, -3.0);

    struct Case {
        int rus;
        int ingl;
        const char* call;
        const char* layout;
    };
    options_.KeyboardPrefixes = {"UA", "VP8"};
    for (const Case& c : {Case{0, 0, "VP8ABD", nullptr}, Case{2, 1, "VP8ABE", "layout:2"},
                          Case{2, 1, "DL1ABC", "layout:1"}}) {
        host_.events.clear();
        options_.KeyboardLayoutRus = c.rus;
        options_.KeyboardLayoutIngl = c.ingl;
        Analyse(c.call);
        const QStringList layouts = host_.events.filter("layout:");
        EXPECT_EQ(layouts, c.layout ? QStringList{c.layout} : QStringList{}) << c.call;
    }
}

TEST_F(CallAnalysisTest, AFailingManagerSearchEndsTheAnalysisWithTheFieldsWrittenSoFar) {
    callbooks_.book["DL1ABC"].Name = "Hans";
    analysis_.SetManagerLookup(
        [](const QString&) -> std::optional<QString> { throw std::runtime_error("database is locked"); });
    EXPECT_THROW(Analyse("DL1ABC"), std::runtime_error);
    EXPECT_EQ(host_.entry.Name, "Hans");
    EXPECT_EQ(host_.entry.Territory, "Fed. Rep. of Germany");
    EXPECT_FALSE(host_.events.contains("auto:1"));
}

} // namespace
