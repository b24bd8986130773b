#include "AdmLogFixture.h"
#include "awards/AwardExchangeFile.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace {

const QList<AwardItem> kAwkwardItems{
    {QStringLiteral("MO-01"), QString(), QStringLiteral("Москва, центр")},
    {QStringLiteral("KL 5"), QStringLiteral("UA1"), QStringLiteral("O'Brien \"the\" island")},
    {QStringLiteral("ZZ"), QStringLiteral("UA9"), QString()},
    {QStringLiteral("  lead"), QStringLiteral("x,y"), QStringLiteral("two  blanks")},
};

struct AwardsDb {
    AdmLogFixture fixture;
    AwardTable table{fixture.Module().AwardsWorkQuery()};
};

qint64 AwardWithEveryColumn(const AwardTable& table) {
    const qint64 id = table.InsertAward(QStringLiteral("Диплом \"Россия\""));
    return table.Store(id, QString(),
                       {{"Founder", QStringLiteral("СРР")},
                        {"Website", "https://example.org/a?b=1"},
                        {"Email", "a@example.org"},
                        {"Type", "DXCC"},
                        {"Field", "MainPrefix"},
                        {"PLength", 4},
                        {"NewQSO", 0},
                        {"ValidDXCC", "UA\r\nUA9\r\n"},
                        {"ValidPrefix", "UA1\r\n"},
                        {"DateStart", "2020-01-01"},
                        {"DateEnd", "2024-12-31 23:59:00"}},
                       kAwkwardItems);
}

} // namespace

TEST(AwardExchangeFile, ExportThenImportGivesTheSameAward) {
    AwardsDb db;
    const qint64 id = AwardWithEveryColumn(db.table);
    const QVariantMap before = db.table.Read(id);
    const QByteArray file = AwardExchangeFile::Write(before, db.table.Items(id));

    // Cyrillic fits the code page, so the file is CP1251 without a byte-order mark.
    EXPECT_FALSE(file.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = TextCodec::DecodeCodePage(file).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(0, 12),
              (QStringList{QStringLiteral("Description=Диплом \"Россия\""), QStringLiteral("Founder=СРР"),
                           "Website=https://example.org/a?b=1", "Email=a@example.org", "Type=DXCC",
                           "Field=MainPrefix", "PLength=4", "NewQSO=False", "ValidDXCC=UA|UA9|",
                           "ValidPrefix=UA1|", "DateStart=2020-01-01", "DateEnd=2024-12-31 23:59:00"}));

    db.table.Store(id, QString(), {{"Founder", "changed"}, {"ValidDXCC", QVariant()}}, QList<AwardItem>{});
    EXPECT_EQ(AwardExchangeFile::Import(db.table, file, std::nullopt), id);
    EXPECT_EQ(db.table.Read(id), before);
    QList<AwardItem> sorted = kAwkwardItems;
    std::sort(sorted.begin(), sorted.end(), [](const AwardItem& a, const AwardItem& b) { return a.AKey < b.AKey; });
    EXPECT_EQ(db.table.Items(id), sorted);
}

TEST(AwardExchangeFile, ItemsNotInTheCodePageAreWrittenAsUtf8WithMark) {
    AwardsDb db;
    const qint64 id = db.table.InsertAward(QStringLiteral("Islands"));
    const QList<AwardItem> items{{"JA-1", QString(), QStringLiteral("日本")}};
    db.table.Store(id, QString(), {}, items);
    const QByteArray file = AwardExchangeFile::Write(db.table.Read(id), items);
    EXPECT_TRUE(file.startsWith("\xEF\xBB\xBF"));
    db.table.Store(id, QString(), {}, QList<AwardItem>{});
    AwardExchangeFile::Import(db.table, file, std::nullopt);
    EXPECT_EQ(db.table.Items(id), items);
}

TEST(AwardExchangeFile, HeaderOnlyFileClearsItemsAndFindsTheAwardIgnoringCase) {
    AwardsDb db;
    const qint64 id = db.table.InsertAward(QStringLiteral("Диплом Р-100"));
    db.table.Store(id, QString(), {}, kAwkwardItems);
    const QByteArray file =
        TextCodec::Encode(QStringLiteral("DESCRIPTION=диплом р-100\r\nuselog=5\r\nUseeLotW=False\r\n"),
                          TextCodec::Form::CodePage);
    EXPECT_EQ(AwardExchangeFile::Import(db.table, file, std::nullopt), id);
    EXPECT_TRUE(db.table.Items(id).isEmpty());
    EXPECT_EQ(db.table.Read(id).value("UseLog").toInt(), 5);
    EXPECT_EQ(db.table.Read(id).value("UseeLotW").toInt(), 0);
    EXPECT_EQ(db.table.Awards().size(), 1);
}

TEST(AwardExchangeFile, UnknownNamesAndIdAreNeverColumns) {
    AwardsDb db;
    const QByteArray file = QByteArrayLiteral(
        "Description=New award\r\nId=99\r\nFoo=bar\r\nQSLType\"=1\r\nDescription\"=x\r\nK1,,One\r\nshort,line\r\n");
    const qint64 id = AwardExchangeFile::Import(db.table, file, std::nullopt);
    EXPECT_NE(id, 99);
    EXPECT_EQ(db.table.Read(id).value("Description").toString(), "New award");
    EXPECT_EQ(db.table.Items(id), (QList<AwardItem>{{"K1", QString(), "One"}}));
}

TEST(AwardExchangeFile, ABadValueLeavesTheAwardAsItWas) {
    struct Case {
        const char* line;
        const char* column;
    };
    const Case cases[] = {
        {"DateStart=31/12/2024", "DateStart"},
        {"PLength=four", "PLength"},
        {"NewQSO=maybe", "NewQSO"},
        {"Field=Name\"; DROP TABLE Log", "Field"},
    };
    for (const Case& c : cases) {
        AwardsDb db;
        const qint64 id = db.table.InsertAward(QStringLiteral("Award"));
        db.table.Store(id, QString(), {{"Founder", "kept"}}, kAwkwardItems);
        const QVariantMap before = db.table.Read(id);
        const QByteArray file = "Description=award\r\nFounder=lost\r\nA,B,C\r\n" + QByteArray(c.line) + "\r\n";
        try {
            AwardExchangeFile::Import(db.table, file, std::nullopt);
            ADD_FAILURE() << c.line << " was accepted";
        } catch (const AwardExchangeFile::FormatError& error) {
            EXPECT_TRUE(error.Message().startsWith("Line 4:")) << error.Message().toStdString();
            EXPECT_TRUE(error.Message().contains(c.column));
        }
        EXPECT_EQ(db.table.Read(id), before) << c.line;
        EXPECT_EQ(db.table.Items(id).size(), kAwkwardItems.size()) << c.line;
    }
}

TEST(AwardExchangeFile, DatesReadInBothFormsAndNamesProposed) {
    AwardsDb db;
    const qint64 id = AwardExchangeFile::Import(
        db.table, "Description=D\r\nDateStart=01.02.2023\r\nDateEnd=2023-03-04 10:20\r\n", std::nullopt);
    EXPECT_EQ(db.table.Read(id).value("DateStart").toString(), "2023-02-01");
    EXPECT_EQ(db.table.Read(id).value("DateEnd").toString(), "2023-03-04 10:20:00");

    EXPECT_EQ(AwardExchangeFile::ProposedFileName("R-150-C."), "R-150-C.stc1");
    EXPECT_EQ(AwardExchangeFile::ProposedFileName("W.A.S"), "W.A.stc1");
    EXPECT_EQ(AwardExchangeFile::ProposedFileName("RDA/UA: \"all\""), "RDAUA all.stc1");
}

TEST(AwardExchangeFile, EveryFieldAndAKeyThatLooksLikeAColumnSurviveARoundTrip) {
    AwardsDb db;
    const qint64 id = AwardWithEveryColumn(db.table);
    db.table.Store(id, QString(), {{"UseLog", 1}, {"UseeQSL", 0}, {"UseeQSLcc", 0}, {"UseeLotW", 0}, {"All", 0},
                                   {"QSLType", 3}},
                   QList<AwardItem>{{"Email=x", QString(), "looks like a column"},
                                    {"UseLog=2", "UA1", "so does this"},
                                    {"MO-01", QString(), "plain"}});
    const QVariantMap before = db.table.Read(id);
    const QList<AwardItem> items = db.table.Items(id);
    const QByteArray file = AwardExchangeFile::Write(before, items);

    db.table.Store(id, QString(),
                   {{"UseLog", 0}, {"UseeQSL", -1}, {"UseeQSLcc", -1}, {"UseeLotW", -1}, {"All", -1}, {"QSLType", 7},
                    {"Email", "changed@example.org"}},
                   QList<AwardItem>{});
    EXPECT_EQ(AwardExchangeFile::Import(db.table, file, std::nullopt), id);
    EXPECT_EQ(db.table.Read(id), before);
    EXPECT_EQ(db.table.Items(id), items);
}

TEST(AwardExchangeFile, HandWrittenItemLinesSplitOnlyAtCommas) {
    AwardsDb db;
    const qint64 id = db.table.InsertAward("Hand made");
    const struct {
        const char* line;
        AwardItem item;
    } cases[] = {
        {"A B,,two  words", {"A B", "", "two  words"}},
        {"  KL 7 , UA1 ,  Kaliningrad region ", {"KL 7", "UA1", "Kaliningrad region"}},
        {"\"Q, 1\",,\"say \"\"hi\"\"\"", {"Q, 1", "", "say \"hi\""}},
        {"\"Email=x\",,quoted key", {"Email=x", "", "quoted key"}},
    };
    for (const auto& c : cases) {
        const QByteArray file = QByteArray(c.line) + "\r\n";
        AwardExchangeFile::Import(db.table, file, id);
        EXPECT_EQ(db.table.Items(id), QList<AwardItem>{c.item}) << c.line;
    }
}

TEST(AwardExchangeFile, AFileThatIsNoAwardListIsRefused) {
    AwardsDb db;
    const qint64 id = db.table.InsertAward("Kept");
    db.table.Store(id, QString(), {}, kAwkwardItems);
    const QList<AwardItem> before = db.table.Items(id);
    // Lines of ordinary text: some happen to hold two commas, the others do not.
    const QByteArray prose("It was cold, dark, and late when we met\r\nThe band was closed\r\n"
                           "73, good luck, see you\r\n");
    const QByteArray refused[] = {QByteArray("K1,,one\r\n\x01\x02\x03,,x\r\n"), QByteArray("\r\n  \r\n"),
                                  QByteArray("MZ\x90\x00\x03\x00,,\x04", 9), prose};
    for (const QByteArray& file : refused) {
        EXPECT_THROW(AwardExchangeFile::Import(db.table, file, id), AwardExchangeFile::FormatError);
        EXPECT_EQ(db.table.Items(id), before);
    }
}
