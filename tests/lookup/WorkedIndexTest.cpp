/*
 * Checks the index of worked contacts, which tells for a country, band and mode whether it is new,
 * worked or confirmed. IndexOf turns short Contact rows into QsoRecords and adds them; the tests
 * then ask for status, counts and confirmations, and one takes contacts out again. Remove is given
 * a whole record, because validity and confirmations count as well as band and mode. The last test
 * needs no index: it compares the text and marks of each status.
 */
#include "lookup/WorkedIndex.h"
#include "core/QsoRecord.h"
#include "lookup/DxccWorkedStatus.h"

#include <gtest/gtest.h>

namespace {

using S = DxccWorkedStatus;

// The defaults make a valid contact without any confirmation, so a row names only what differs.
// The flags go by position: valid, card, LoTW, eQSL.
struct Contact {
    const char* prefix;
    double band;
    const char* mode;
    bool validDx = true;
    bool qsl = false;
    bool lotw = false;
    bool eqsl = false;
};

QsoRecord Record(const Contact& c) {
    QsoRecord qso;
    qso.DXCCPrefix = QString::fromLatin1(c.prefix);
    qso.DigiBand = c.band;
    qso.QSOMode = QString::fromLatin1(c.mode);
    qso.ValidDX = c.validDx;
    qso.QSLRec = c.qsl;
    qso.LoTWRec = c.lotw;
    qso.QSLReceQSLcc = c.eqsl;
    return qso;
}

WorkedIndex IndexOf(std::initializer_list<Contact> contacts) {
    WorkedIndex index;
    for (const Contact& c : contacts)
        index.Add(Record(c));
    return index;
}

} // namespace

TEST(WorkedIndex, StatusOfACountryOnABandAndMode) {
    // Germany on 14 MHz CW and 7 MHz SSB; a not-valid contact of Bouvet on 14 MHz CW.
    const WorkedIndex index = IndexOf({{"DL", 14, "CW"}, {"DL", 7, "SSB"}, {"3Y/B", 14, "CW", false}});
    struct Case {
        const char* name;
        const char* prefix;
        double band;
        const char* mode;
        ValidDxFilter filter;
        S::Answer answer;
    };
    // Band and mode are looked at both together and apart. For DL, 14 SSB is WorkedApart, since 14
    // was worked in CW and SSB on 7; 21 CW lacks only the band, 7 FT8 only the mode and 21 FT8
    // both. The number beside the status is 0 for a new country and for a band and mode worked
    // together, and 1 in the other rows.
    const Case cases[] = {
        {"never worked", "JA", 14, "CW", ValidDxFilter::All, {S::NewCountry, 0}},
        {"worked on band and mode", "DL", 14, "CW", ValidDxFilter::All, {S::WorkedBandAndMode, 0}},
        {"band and mode apart", "DL", 14, "SSB", ValidDxFilter::All, {S::WorkedApart, 1}},
        {"new band", "DL", 21, "CW", ValidDxFilter::All, {S::NewBand, 1}},
        {"new mode", "DL", 7, "FT8", ValidDxFilter::All, {S::NewMode, 1}},
        {"new band and mode", "DL", 21, "FT8", ValidDxFilter::All, {S::NewBandAndMode, 1}},
        {"letter case of country and mode", "dl", 14, "cw", ValidDxFilter::All, {S::WorkedBandAndMode, 0}},
        {"not-valid contacts only", "3Y/B", 14, "CW", ValidDxFilter::NotValid, {S::WorkedBandAndMode, 0}},
        {"valid contacts only", "3Y/B", 14, "CW", ValidDxFilter::Valid, {S::NewCountry, 0}},
        {"valid contacts of a valid country",
         "DL",
         7,
         "SSB",
         ValidDxFilter::Valid,
         {S::WorkedBandAndMode, 0}},
        {"unknown territory: no contacts without a country",
         "",
         14,
         "CW",
         ValidDxFilter::All,
         {S::NewCountry, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index.Status(QString::fromLatin1(c.prefix), c.band, QString::fromLatin1(c.mode), c.filter),
                  c.answer)
            << c.name;
    // The not-valid contact is part of the size, since the filter works when a question is asked
    // and not when a contact is added.
    EXPECT_EQ(index.Size(), 3);
}

TEST(WorkedIndex, ContactsWithoutACountryCountTogether) {
    WorkedIndex index = IndexOf({{"", 14, "CW"}});
    // A blank country is a key of its own: the same question gives NewCountry in the test above,
    // where no such contact was added.
    EXPECT_EQ(index.Status("", 14, "CW", ValidDxFilter::All), (S::Answer{S::WorkedBandAndMode, 0}));
    // In a question, band 0 and a blank mode stand for any band and any mode.
    EXPECT_EQ(index.Contacts("", 0, "", ValidDxFilter::All), 1);
}

TEST(WorkedIndex, RemovingTakesBackExactlyOneContact) {
    // The first two contacts differ only in the card, the fifth value, so removing one must take
    // away the right one.
    WorkedIndex index = IndexOf({{"DL", 14, "CW", true, true}, {"DL", 14, "CW"}, {"DL", 0, ""}});
    EXPECT_EQ(index.Contacts("DL", 14, "CW", ValidDxFilter::All), 2);

    index.Remove(Record({"DL", 14, "CW", true, true}));
    EXPECT_EQ(index.Contacts("DL", 14, "CW", ValidDxFilter::All), 1);
    // The contact that is left has no card, so the confirmation must go with the one removed.
    EXPECT_FALSE(index.Confirmed("DL", 14, "CW", ValidDxFilter::All, {}));

    // A contact without band and mode is one of its own, not "any band".
    index.Remove(Record({"DL", 0, ""}));
    // The question covers every band and mode and finds the one DL contact that is left, the one
    // on 14 MHz CW.
    EXPECT_EQ(index.Contacts("DL", 0, "", ValidDxFilter::All), 1);
    EXPECT_EQ(index.Contacts("DL", 14, "CW", ValidDxFilter::All), 1);

    // What the index never counted leaves it as it is.
    index.Remove(Record({"DL", 14, "CW", false}));
    index.Remove(Record({"JA", 14, "CW"}));
    index.Remove(Record({"DL", 21, "CW"}));
    EXPECT_EQ(index.Size(), 1);

    index.Remove(Record({"DL", 14, "CW"}));
    EXPECT_EQ(index.Size(), 0);
    // With its last contact gone the country is new again, not a worked one with a count of zero.
    EXPECT_EQ(index.Status("DL", 14, "CW", ValidDxFilter::All), (S::Answer{S::NewCountry, 0}));
}

TEST(WorkedIndex, ConfirmationByTheKindsAndMatchesThatCount) {
    // A card on 14 MHz CW, LoTW on 7 MHz SSB, eQSL for a not-valid contact on 21 MHz FT8.
    const WorkedIndex index = IndexOf({{"DL", 14, "CW", true, true},
                                       {"DL", 7, "SSB", true, false, true},
                                       {"DL", 21, "FT8", false, false, false, true},
                                       {"DL", 28, "CW"}});
    // The first three values say which kinds of confirmation count, the last two whether band and
    // mode must match.
    const auto rules = [](bool qsl, bool lotw, bool eqsl, bool byBand, bool byMode) {
        return ConfirmationRules{qsl, lotw, eqsl, byBand, byMode};
    };
    struct Case {
        const char* name;
        double band;
        const char* mode;
        ConfirmationRules rules;
        ValidDxFilter filter;
        bool confirmed;
    };
    // Dropping a match widens the question: with the band alone 14 SSB finds the card of 14 CW,
    // with the mode alone 28 CW finds it too, and with neither 50 FM finds the LoTW of 7 SSB. With
    // no kind counted, even the card on 14 CW confirms nothing.
    const Case cases[] = {
        {"card on band and mode", 14, "CW", rules(true, true, true, true, true), ValidDxFilter::All, true},
        {"cards not taken into account", 14, "CW", rules(false, true, true, true, true), ValidDxFilter::All,
         false},
        {"no confirmation on 28 CW", 28, "CW", rules(true, true, true, true, true), ValidDxFilter::All,
         false},
        {"band only: a card on 14", 14, "SSB", rules(true, false, false, true, false), ValidDxFilter::All,
         true},
        {"mode only: a card in CW", 28, "CW", rules(true, false, false, false, true), ValidDxFilter::All,
         true},
        {"neither: any confirmation", 50, "FM", rules(false, true, false, false, false), ValidDxFilter::All,
         true},
        {"eQSL of a not-valid contact", 21, "FT8", rules(false, false, true, true, true), ValidDxFilter::All,
         true},
        {"valid contacts only", 21, "FT8", rules(false, false, true, true, true), ValidDxFilter::Valid,
         false},
        {"nothing taken into account", 14, "CW", rules(false, false, false, false, false), ValidDxFilter::All,
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index.Confirmed("DL", c.band, QString::fromLatin1(c.mode), c.filter, c.rules), c.confirmed)
            << c.name;
    // A country without contacts has nothing to confirm and gives false, not an error.
    EXPECT_FALSE(index.Confirmed("JA", 14, "CW", ValidDxFilter::All, {}));
}

TEST(DxccWorkedStatus, TextAndMarksOfEachStatus) {
    struct Case {
        int status;
        const char* text;
        S::Marks marks;
    };
    // Read from the rows, the marks are country, mode, band and missing confirmation. A new
    // country sets the first three, a new mode the second and a new band the third. The two worked
    // statuses have neither text nor marks.
    const Case cases[] = {
        {S::WorkedApart, "", {}},
        {S::NewCountry, "New DXCC DL", {true, true, true, false}},
        {S::NotConfirmed, "No confirm DXCC DL", {false, false, false, true}},
        {S::NewBandAndMode, "New [BM] DXCC DL", {false, true, true, false}},
        {S::NewMode, "New [M] DXCC DL", {false, true, false, false}},
        {S::NewBand, "New [B] DXCC DL", {false, false, true, false}},
        {S::WorkedBandAndMode, "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S::WorkedStatusText("DXCC", "DL", c.status), QString::fromLatin1(c.text)) << c.status;
        EXPECT_EQ(S::MarksFor(c.status), c.marks) << c.status;
    }
}
