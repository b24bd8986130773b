#include "awards/FileAwardValues.h"
#include "awards/NewQsoAwards.h"
#include "platform/IniDocument.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// awards.ini as the operator's Windows editor saves it: CP1251, Cyrillic names and items.
IniDocument AwardsIni() {
    return IniDocument::FromBytes(TextCodec::Encode(QStringLiteral("[Районы Москвы]\r\n"
                                                                   "AType=StateEx\r\n"
                                                                   "dxccPrefix=UA\r\n"
                                                                   "prefix=UA3\r\n"
                                                                   "MO-01=Арбат<<5,1>>\r\n"
                                                                   "MO-02=Тверской\r\n"
                                                                   "[all]\r\n"
                                                                   "atype=STATEEX\r\n"
                                                                   "X1=one\r\n"
                                                                   "[States]\r\n"
                                                                   "AType=STATE\r\n"
                                                                   "[Asia]\r\n"
                                                                   "AType=STATEEX\r\n"
                                                                   "dxccPrefix=UA9,UA0\r\n"),
                                                    TextCodec::Form::CodePage));
}

} // namespace

TEST(FileAwardValues, RowsOfTheAwardsThatApplyTakeTheEarlierMemo) {
    const IniDocument ini = AwardsIni();
    const QString memo = QStringLiteral("True,MO-02,районы москвы\r\nTrue,Z9,Gone award\r\n");
    const QList<AwardValueRow> rows = FileAwardValues::Rows(ini, "UA", "UA3", memo);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (AwardValueRow{"all", QString(), false}));
    EXPECT_EQ(rows[1], (AwardValueRow{QStringLiteral("Районы Москвы"), "MO-02", true}));
    // The line of an award that is gone is dropped at the next save.
    EXPECT_EQ(FileAwardValues::Memo(rows), QStringLiteral("True,MO-02,Районы Москвы\r\n"));

    EXPECT_EQ(FileAwardValues::Rows(ini, "UA9", "UA9", QString()).size(), 2); // "all" and "Asia"
    EXPECT_EQ(FileAwardValues::Rows(ini, "UA", "UA1", QString()).size(), 1);

    const QList<QPair<QString, QString>> items = FileAwardValues::Items(ini, QStringLiteral("районы москвы"));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], (QPair<QString, QString>{"MO-01", QStringLiteral("Арбат")}));
}

TEST(FileAwardValues, TickedCallsignAwardsAreRecordedWithTheRowsMark) {
    IniDocument ex = IniDocument::FromBytes(QByteArrayLiteral("[W-100]\r\nAType=CALLSIGNEX\r\nUA3BBB=friend<<4,1>>\r\n"
                                                              "[W-200]\r\nAType=callsignex\r\nprefix=UA3\r\n"
                                                              "[W-300]\r\nAType=CALLSIGNEX\r\nprefix=UA9\r\n"));
    QList<CallsignAwardOffer> offers = FileAwardValues::Offers(ex, "UA3BBB", "UA", "UA3");
    ASSERT_EQ(offers.size(), 1); // credited already for W-100; W-300 is for UA9
    EXPECT_EQ(offers[0].Award, "W-200");
    EXPECT_EQ(FileAwardValues::Offers(ex, "UA3CCC", "UA", "UA3").size(), 2);

    offers = FileAwardValues::Offers(ex, "UA3CCC", "UA", "UA3");
    offers[0].Ticked = true;
    offers[1].Ticked = true;
    offers[1].Comment = QStringLiteral("на даче");
    const QString pending = FileAwardValues::PendingText(offers, "UA3CCC");
    EXPECT_EQ(pending, QStringLiteral("W-100,UA3CCC,UA3CCC|W-200,UA3CCC,на даче|"));
    EXPECT_TRUE(FileAwardValues::Record(ex, pending + QStringLiteral("broken,record|"), 42, 3));
    EXPECT_EQ(ex.Value("W-100", "UA3CCC"), "UA3CCC<<42,3>>");
    EXPECT_EQ(ex.Value("w-200", "ua3ccc"), QStringLiteral("на даче<<42,3>>"));
    EXPECT_FALSE(ex.HasSection("broken"));
    EXPECT_FALSE(FileAwardValues::Record(ex, QString(), 43, 3));

    // A portable call is a key of its own, "/" and all, and stays one after a save.
    EXPECT_TRUE(FileAwardValues::Record(ex, QStringLiteral("W-100,UA3CCC/P,UA3CCC/P|"), 44, 3));
    const IniDocument saved = IniDocument::FromBytes(ex.ToBytes());
    EXPECT_EQ(saved.Value("W-100", "ua3ccc/p"), "UA3CCC/P<<44,3>>");
    EXPECT_EQ(saved.Value("W-100", "UA3CCC"), "UA3CCC<<42,3>>");
    EXPECT_TRUE(FileAwardValues::Offers(saved, "UA3CCC/P", "UA", "UA3").size() == 1); // W-200 only
}

TEST(FileAwardValues, OnlyTheFirstSectionAndKeyOfANameCountAsWhenOneValueIsRead) {
    const IniDocument ini = IniDocument::FromBytes(QByteArrayLiteral("[Asia]\nAType=STATEEX\ndxccPrefix=UA9\n"
                                                                     "dxccPrefix=0\n"
                                                                     "[Europe]\rAType=\"STATEEX\"\r"
                                                                     "[ASIA]\nAType=STATEEX\ndxccPrefix=0\n"));
    EXPECT_EQ(FileAwardValues::ApplyingSections(ini, "STATEEX", "UA9", "UA9"), (QStringList{"Asia", "Europe"}));
    EXPECT_EQ(FileAwardValues::ApplyingSections(ini, "STATEEX", "UA", "UA3"), (QStringList{"Europe"}));
}

TEST(FileAwardValues, ACallsignAwardFileStaysWindowsTextWhenACommentNeedsMore) {
    const QString cyrillic = QStringLiteral("на даче");
    const QString beyond = QStringLiteral("日本");
    const QByteArray ascii = "[W-100]\r\nAType=CALLSIGNEX\r\n";
    const QByteArray bom = "\xEF\xBB\xBF";
    const struct {
        QByteArray file;
        QString comment;
        TextCodec::Form written;
    } cases[] = {
        {ascii, "friend", TextCodec::Form::Utf8},
        {ascii, cyrillic, TextCodec::Form::CodePage},
        {ascii, beyond, TextCodec::Form::Utf8WithBom},
        {TextCodec::Encode(QStringLiteral(";Клуб\r\n[W-100]\r\n"), TextCodec::Form::CodePage), beyond,
         TextCodec::Form::Utf8WithBom},
        {bom + ascii, cyrillic, TextCodec::Form::Utf8WithBom},
        // Text already in UTF-8 without a mark keeps its own form.
        {QStringLiteral(";Клуб\r\n[W-100]\r\n").toUtf8(), cyrillic, TextCodec::Form::Utf8},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath("awardsEx.ini");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.file);
        file.close();
        NewQsoAwards awards(folder.path() + QLatin1Char('/'));
        ASSERT_EQ(awards.AwardsExIniPath(), path);
        QString pending = QStringLiteral("W-100,UA3CCC,") + c.comment + QLatin1Char('|');
        awards.RecordCallsignAwards(pending, 42, 3);

        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const TextCodec::Decoded decoded = TextCodec::Decode(bytes);
        const QString expected = TextCodec::Decode(c.file).text + QStringLiteral("UA3CCC=") + c.comment +
                                 QStringLiteral("<<42,3>>\r\n");
        EXPECT_EQ(bytes, TextCodec::Encode(expected, c.written)) << c.comment.toStdString();
        EXPECT_EQ(decoded.text, expected);
    }
}
