// Bad input for the ADIF reader: seeded mutations of the sample files, cut
// files, wrong lengths, garbage and a field of 100 MB made on the fly. The
// reader must end every run, hand on only records it read whole and keep
// its memory to the look-ahead.

#include "AdifTestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cctype>
#include <random>

#include <sys/resource.h>

using Kind = AdifProblem::Kind;

namespace {

const char* const kSamples[] = {"wsjtx_log.adi", "fldigi_logbook.adi", "lotwreport.adi", "eqsl_inbox.adi",
                                "cp1251_log.adi"};

QList<QByteArray> Samples() {
    QList<QByteArray> samples;
    for (const char* name : kSamples)
        samples << AdifSample(QString::fromLatin1(name));
    return samples;
}

// The <EOR> marks of the data, written in any of the forms the reader takes.
qsizetype EndMarks(const QByteArray& data) {
    static const QRegularExpression mark(QStringLiteral("<\\s*eor\\s*(:[^<>]*)?>"),
                                         QRegularExpression::CaseInsensitiveOption);
    qsizetype count = 0;
    for (auto it = mark.globalMatch(QString::fromLatin1(data)); it.hasNext(); it.next())
        ++count;
    return count;
}

bool IsFieldName(const QString& name) {
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (c.unicode() <= ' ' || c.unicode() >= 127 || QStringView(u",:<>{}").contains(c))
            return false;
    return true;
}

// What holds for any input: records only where the data has an <EOR>, in
// file order, with proper names and values within the cap; problems placed
// inside the data.
void ExpectSound(const QByteArray& data, const AdifReadResult& result) {
    EXPECT_LE(result.records.size(), EndMarks(data));
    qint64 number = 0;
    qint64 offset = -1;
    for (const AdifRecord& record : result.records) {
        EXPECT_FALSE(record.fields.isEmpty());
        EXPECT_GT(record.number, number);
        EXPECT_GT(record.offset, offset);
        EXPECT_LT(record.offset, data.size());
        number = record.number;
        offset = record.offset;
        for (const AdifField& field : record.fields) {
            EXPECT_TRUE(IsFieldName(field.name)) << field.name.toStdString();
            EXPECT_LE(field.value.size(), AdifReader::FieldCap);
        }
    }
    for (const AdifProblem& problem : result.problems) {
        EXPECT_GE(problem.offset, 0);
        EXPECT_LE(problem.offset, data.size());
        EXPECT_GE(problem.record, 0);
        EXPECT_FALSE(problem.Text().isEmpty());
    }
}

class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    int Below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }

    QByteArray Garbage(int size) {
        static const char tagBytes[] = "<>:0123456789EORHeorh \r\n\xD0\xC8\xFF";
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& byte : bytes)
            byte = Below(3) == 0 ? tagBytes[Below(sizeof tagBytes - 1)] : char(Below(256));
        return bytes;
    }

    void Mutate(QByteArray& data, const QList<QByteArray>& samples) {
        const int at = Below(data.size() + 1);
        switch (Below(10)) {
        case 0: // cut
            data.truncate(at);
            break;
        case 1: // one byte changed
            if (!data.isEmpty())
                data[Below(data.size())] = char(Below(256));
            break;
        case 2: // garbage put in
            data.insert(at, Garbage(1 + Below(64)));
            break;
        case 3: // a stretch taken out
            data.remove(at, Below(80));
            break;
        case 4: // a stretch doubled
            data.insert(at, data.mid(at, Below(120)));
            break;
        case 5:
            WrongLength(data);
            break;
        case 6: { // an <EOR> lost
            const qsizetype mark = data.toLower().indexOf("<eor>", Below(data.size() + 1));
            if (mark >= 0)
                data.remove(mark, 5);
            break;
        }
        case 7: { // a bracket or colon too many
            static const char marks[] = "<>:";
            data.insert(at, marks[Below(3)]);
            break;
        }
        case 8: { // two files run together
            const QByteArray& other = samples.at(Below(samples.size()));
            data = data.left(at) + other.mid(Below(other.size() + 1));
            break;
        }
        default: // letter case turned
            for (qsizetype i = at; i < std::min<qsizetype>(data.size(), at + 40); ++i)
                data[i] = char(std::isupper(uchar(data[i])) ? std::tolower(uchar(data[i]))
                                                            : std::toupper(uchar(data[i])));
            break;
        }
    }

private:
    // A length of some field replaced by one a writer might get wrong.
    void WrongLength(QByteArray& data) {
        static const QRegularExpression length(QStringLiteral(":(\\d+)[>:]"));
        const QString text = QString::fromLatin1(data);
        QList<QRegularExpressionMatch> found;
        for (auto it = length.globalMatch(text); it.hasNext();)
            found << it.next();
        if (found.isEmpty())
            return;
        const QRegularExpressionMatch& match = found.at(Below(found.size()));
        const qint64 old = match.captured(1).toLongLong();
        const qint64 lengths[] = {0,      old - 1, old + 1, old * 2, old + 7, 99999999, qint64(Below(300)),
                                  5000000};
        data.replace(match.capturedStart(1), match.capturedLength(1),
                     QByteArray::number(std::max<qint64>(0, lengths[Below(std::size(lengths))])));
    }

    std::mt19937 random_;
};

// An ADIF field with its length in bytes.
QByteArray Field(const char* name, const QString& value) {
    const QByteArray bytes = value.toUtf8();
    return '<' + QByteArray(name) + ':' + QByteArray::number(bytes.size()) + '>' + bytes;
}

// A log whose records begin with their date and time, with CALL after them
// or last, and other fields that differ from record to record.
QByteArray VariedLog(bool callLast) {
    static const std::pair<const char*, const char*> kOthers[] = {
        {"BAND", "20M"},    {"FREQ", "14.025"},     {"MODE", "CW"},         {"RST_SENT", "599"},
        {"NAME", "Сергей"}, {"COMMENT", "tnx QSO"}, {"GRIDSQUARE", "KO85"}, {"OPERATOR", "R1ABC"},
        {"QTH", "Тверь"},   {"TX_PWR", "100"},      {"SUBMODE", "FT4"},     {"QSL_SENT", "Y"},
    };
    QByteArray log = "<ADIF_VER:5>3.1.4<EOH>\n";
    for (int i = 0; i < 7; ++i) {
        const QString call = QStringLiteral("EV%1V").arg(i);
        log += Field("QSO_DATE", QStringLiteral("2026110%1").arg(i % 9 + 1)) +
               Field("TIME_ON", QStringLiteral("1%1%1%1").arg(i));
        if (!callLast)
            log += Field("CALL", call);
        for (std::size_t j = 0; j < std::size(kOthers); ++j)
            if ((j + std::size_t(i)) % 3 != 0 || j == std::size_t(i))
                log += Field(kOthers[j].first, QString::fromUtf8(kOthers[j].second));
        if (callLast)
            log += Field("CALL", call);
        log += i % 2 == 0 ? "<EOR>\n" : "\n<eor>\n";
    }
    return log;
}

long PeakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// A file cut anywhere gives the records whose <EOR> lies before the cut,
// exactly as the whole file gives them, and never a part of the next one.
TEST(AdifReaderFuzz, CutFilesGiveWholeRecordsOnly) {
    for (const QByteArray& sample : Samples()) {
        const AdifReadResult whole = ReadAdif(sample);
        for (qsizetype cut = 0; cut <= sample.size(); ++cut) {
            const QByteArray part = sample.left(cut);
            const AdifReadResult result = ReadAdif(part);
            ASSERT_EQ(result.records.size(), EndMarks(part)) << "cut at " << cut;
            for (qsizetype i = 0; i < result.records.size(); ++i)
                ASSERT_EQ(FieldLines(result.records.at(i).fields), FieldLines(whole.records.at(i).fields));
        }
    }
}

TEST(AdifReaderFuzz, ALostLastEorLosesOnlyThatRecord) {
    for (const QByteArray& sample : Samples()) {
        const AdifReadResult whole = ReadAdif(sample);
        QByteArray cut = sample;
        cut.remove(cut.toLower().lastIndexOf("<eor>"), 5);
        const AdifReadResult result = ReadAdif(cut);
        EXPECT_EQ(result.records.size(), whole.records.size() - 1);
        // A LoTW report's end mark follows its last record.
        const Kind lost = cut.contains("<APP_LoTW_EOF>") ? Kind::ReportEndInRecord : Kind::NoEndOfRecord;
        EXPECT_EQ(result.Kinds(), QList<Kind>{lost});
    }
}

// Any one <EOR> lost before the last: that record alone is named, with its
// fields, and left out; every other record comes whole, whatever the order
// of its fields.
TEST(AdifReaderFuzz, ALostEorInsideTheFileLosesOnlyThatRecord) {
    QList<QByteArray> files = Samples();
    files << VariedLog(false) << VariedLog(true);
    for (const QByteArray& file : std::as_const(files)) {
        const AdifReadResult whole = ReadAdif(file);
        ASSERT_TRUE(whole.problems.isEmpty());
        const QByteArray lower = file.toLower();
        QList<qsizetype> marks;
        for (qsizetype at = lower.indexOf("<eor>"); at >= 0; at = lower.indexOf("<eor>", at + 1))
            marks << at;
        ASSERT_EQ(marks.size(), whole.records.size());
        for (qsizetype lost = 0; lost + 1 < marks.size(); ++lost) {
            SCOPED_TRACE(testing::Message()
                         << file.left(40).toStdString() << ": record " << lost + 1 << " without <EOR>");
            QByteArray data = file;
            data.remove(marks.at(lost), 5);
            const AdifReadResult result = ReadAdif(data);
            ASSERT_EQ(result.records.size(), whole.records.size() - 1);
            for (qsizetype i = 0; i < result.records.size(); ++i) {
                const qsizetype from = i < lost ? i : i + 1;
                EXPECT_EQ(FieldLines(result.records.at(i).fields), FieldLines(whole.records.at(from).fields));
                EXPECT_EQ(result.records.at(i).number, from + 1);
                EXPECT_EQ(result.records.at(i).offset, whole.records.at(from).offset - (from > lost ? 5 : 0));
            }
            ASSERT_EQ(result.Kinds(), QList<Kind>{Kind::CutByNextRecord});
            EXPECT_EQ(result.problems.at(0).record, lost + 1);
            EXPECT_EQ(result.problems.at(0).offset, whole.records.at(lost).offset);
            EXPECT_EQ(FieldLines(result.problems.at(0).fields), FieldLines(whole.records.at(lost).fields));
        }
    }
}

// Any one length off by one still leaves every record in place.
TEST(AdifReaderFuzz, ALengthOffByOneKeepsEveryRecord) {
    static const QRegularExpression length(QStringLiteral(":(\\d+)>"));
    for (const QByteArray& sample : Samples()) {
        const qsizetype records = ReadAdif(sample).records.size();
        const QString text = QString::fromLatin1(sample);
        for (auto it = length.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            for (const int step : {-1, 1}) {
                const qint64 changed = match.captured(1).toLongLong() + step;
                if (changed < 0)
                    continue;
                QByteArray data = sample;
                data.replace(match.capturedStart(1), match.capturedLength(1), QByteArray::number(changed));
                const AdifReadResult result = ReadAdif(data);
                EXPECT_EQ(result.records.size(), records) << data.toStdString();
                if (step < 0 && changed > 0) {
                    EXPECT_FALSE(result.problems.isEmpty()) << "a short length goes unreported";
                }
            }
        }
    }
}

TEST(AdifReaderFuzz, SeededMutations) {
    const QList<QByteArray> samples = Samples();
    Mutator mutator(20240512);
    for (int run = 0; run < 20000; ++run) {
        QByteArray data;
        if (mutator.Below(20) == 0) {
            data = mutator.Garbage(1 + mutator.Below(4096));
        } else {
            data = samples.at(mutator.Below(samples.size()));
            for (int step = 1 + mutator.Below(4); step > 0; --step)
                mutator.Mutate(data, samples);
        }
        SCOPED_TRACE(run);
        ExpectSound(data, ReadAdif(data));
        if (HasFailure())
            FAIL() << "input: " << data.toBase64().toStdString();
    }
}

// A 100 MB field made while it is read: refused, stepped over without being
// kept, and the records around it read.
TEST(AdifReaderFuzz, AHundredMegabyteField) {
    constexpr qint64 size = 100 << 20;
    GeneratedAdifDevice device({GeneratedAdifDevice::Text("WSJT-X ADIF Export<eoh>\n<call:4>W1AW <eor>\n"
                                                          "<call:5>DL1AB <notes:" +
                                                          QByteArray::number(size) + ">"),
                                {"0123456789abcdef ", size},
                                GeneratedAdifDevice::Text(" <band:3>20m <eor>\n<call:6>UA9XYZ <band:3>40m")});
    const long before = PeakMemoryKb();
    const AdifReadResult result = ReadAdif(device);
    EXPECT_LT(PeakMemoryKb() - before, 32 * 1024);
    EXPECT_EQ(device.Produced(), device.Size());
    ASSERT_EQ(result.records.size(), 2);
    EXPECT_EQ(FieldLines(result.records.at(0).fields), QStringList{"call=W1AW"});
    EXPECT_EQ(FieldLines(result.records.at(1).fields), (QStringList{"call=DL1AB", "band=20m"}));
    ASSERT_EQ(result.Kinds(), (QList<Kind>{Kind::FieldTooLong, Kind::NoEndOfRecord}));
    EXPECT_EQ(result.problems.at(0).record, 2);
    EXPECT_EQ(result.problems.at(0).field, "notes");
    EXPECT_EQ(result.problems.at(1).record, 3);
}

// The same field with no length: the reader looks for the next tag through
// 100 MB of text between fields without keeping it.
TEST(AdifReaderFuzz, AHundredMegabytesOfTextWithoutTags) {
    constexpr qint64 size = 100 << 20;
    GeneratedAdifDevice device({GeneratedAdifDevice::Text("<call:4>W1AW <notes>"),
                                {"no tag in here \r\n", size},
                                GeneratedAdifDevice::Text("<eor>")});
    const long before = PeakMemoryKb();
    const AdifReadResult result = ReadAdif(device);
    EXPECT_LT(PeakMemoryKb() - before, 32 * 1024);
    ASSERT_EQ(result.records.size(), 1);
    EXPECT_EQ(FieldLines(result.records.at(0).fields), QStringList{"call=W1AW"});
    EXPECT_EQ(result.Kinds(), QList<Kind>{Kind::NoLength});
}
