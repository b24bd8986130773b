/*
 * Checks the framing of LAN messages, a four-byte length followed by the text, and the conversion
 * between text and lines. LanFrame builds the frames, and LanFrameReader takes the stream in
 * pieces and hands each complete text to a callback. Pending() tells how many bytes wait for the
 * rest of their frame, which shows whether a refusal or an exception left anything behind.
 */
#include "logbook/lan/LanFrame.h"
#include "logbook/lan/LanMessageText.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray Prefix(qint32 length) {
    // Needs no initial value, because qToLittleEndian writes all four bytes.
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(length, bytes.data());
    return bytes;
}

QList<QByteArray> ReadInPieces(const QByteArray& stream, const QList<qsizetype>& cuts) {
    LanFrameReader reader;
    QList<QByteArray> frames;
    qsizetype from = 0;
    // Cuts are ascending offsets into the stream, not piece lengths. The total size is added as
    // the last one, so a cut at 5 in 20 bytes gives the pieces 0 to 5 and 5 to 20.
    for (qsizetype cut : cuts + QList<qsizetype>{stream.size()}) {
        EXPECT_TRUE(reader.Read(stream.mid(from, cut - from), [&](const QByteArray& t) { frames << t; }));
        from = cut;
    }
    EXPECT_EQ(reader.Pending(), 0);
    return frames;
}

} // namespace

TEST(LanFrame, TheLengthIsFourLittleEndianBytesBeforeTheText) {
    EXPECT_EQ(LanFrame("record\r\n"), QByteArray::fromHex("08000000") + "record\r\n");
    EXPECT_EQ(LanFrame({}), QByteArray::fromHex("00000000"));
}

TEST(LanFrame, AStreamOfThreeFramesCutAnywhereGivesTheThreeInOrder) {
    const QList<QByteArray> texts{"record,LogName=HOME\r\n", "", QByteArray("delete,\"Moscow, Russia\"\r\n")};
    QByteArray stream;
    for (const QByteArray& text : texts)
        stream += LanFrame(text);
    for (qsizetype cut = 0; cut <= stream.size(); ++cut)
        EXPECT_EQ(ReadInPieces(stream, {cut}), texts) << "cut at " << cut;
    // second starts equal to first, so an empty piece in the middle of the stream is tried as
    // well.
    for (qsizetype first = 1; first < stream.size(); first += 3)
        for (qsizetype second = first; second <= stream.size(); second += 5)
            EXPECT_EQ(ReadInPieces(stream, {first, second}), texts) << first << ", " << second;
    QList<qsizetype> everyByte;
    for (qsizetype i = 1; i < stream.size(); ++i)
        everyByte << i;
    EXPECT_EQ(ReadInPieces(stream, everyByte), texts);
}

TEST(LanFrame, ImpossibleLengthsAreRefusedBeforeTheirText) {
    struct Case {
        qint32 length;
        bool accepted;
    };
    for (const Case& c : {Case{-1, false}, Case{0, true}, Case{LanFrameReader::MaxLength, true},
                          Case{LanFrameReader::MaxLength + 1, false}, Case{0x7FFFFFFF, false}}) {
        LanFrameReader reader;
        int frames = 0;
        EXPECT_EQ(reader.Read(Prefix(c.length), [&](const QByteArray&) { ++frames; }), c.accepted) << c.length;
        // A length of 0 is already a complete frame and is delivered at once. An accepted positive
        // length leaves its 4 prefix bytes pending, and a refused one leaves nothing.
        EXPECT_EQ(frames, c.length == 0 ? 1 : 0) << c.length;
        EXPECT_EQ(reader.Pending(), c.accepted && c.length > 0 ? 4 : 0) << c.length;
    }
    // A refused reader starts clean: the next frame reads.
    LanFrameReader reader;
    QList<QByteArray> frames;
    EXPECT_FALSE(reader.Read(Prefix(-5) + "junk", [&](const QByteArray& t) { frames << t; }));
    EXPECT_TRUE(reader.Read(LanFrame("ok"), [&](const QByteArray& t) { frames << t; }));
    EXPECT_EQ(frames, QList<QByteArray>{"ok"});
}

TEST(LanFrame, ADeliveryThatThrowsLeavesTheNextFrameClean) {
    LanFrameReader reader;
    QList<QByteArray> frames;
    // left(6) keeps the 4 length bytes and "lo". When the callback throws on the first frame, this
    // unfinished rest must go too, or the next frame would be read as its continuation.
    EXPECT_THROW(reader.Read(LanFrame("bad") + LanFrame("lost").left(6),
                             [&](const QByteArray&) { throw std::runtime_error("handler failed"); }),
                 std::runtime_error);
    EXPECT_EQ(reader.Pending(), 0);
    EXPECT_TRUE(reader.Read(LanFrame("next"), [&](const QByteArray& t) { frames << t; }));
    EXPECT_EQ(frames, QList<QByteArray>{"next"});
}

TEST(LanMessageText, LinesTravelAsUtf8WithCrLfAndComeBackWhole) {
    const QStringList lines{"record,LogName=ДОМ,OMName=Jürgen", "message,\"hello, all\""};
    const QByteArray text = LanMessageText::FromLines(lines);
    EXPECT_TRUE(text.endsWith("\r\n"));
    EXPECT_EQ(text.count("\r\n"), 2);
    EXPECT_EQ(LanMessageText::ToLines(text), lines);
    EXPECT_EQ(LanMessageText::KindOf(lines[1]), "message");
    // The quotes protect the comma inside the value and are gone once it is read.
    EXPECT_EQ(LanMessageText::ValueOf(lines[1]), "hello, all");
}
