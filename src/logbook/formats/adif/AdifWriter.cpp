#include "logbook/formats/adif/AdifWriter.h"

#include "core/FrequencyConversion.h"
#include "core/QsoRecord.h"
#include "core/AdifBandReading.h"
#include "core/adif/AdifSubmodes.h"
#include "data/log/QsoRowView.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <cctype>
#include <charconv>

using namespace Qt::Literals::StringLiterals;

namespace {

// Records are handed to the device in blocks of about this size.
constexpr qsizetype kWriteBlock = 1 << 16;

// Frequencies whose texts are kept: a log's FT8 spots and the kHz steps of
// the bands a log uses (a few MB at most); and mode texts.
constexpr qsizetype kFrequencyCache = 16384;
constexpr qsizetype kModeCache = 4096;

// "yyyyMMdd" into text; the view is empty for an invalid date.
QByteArrayView AdifDate(const QDate& date, char (&text)[16]) {
    if (!date.isValid())
        return {};
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day); // one calendar conversion, not three
    if (year < 1 || year > 9999) {
        const QByteArray wide = date.toString(QStringLiteral("yyyyMMdd")).toUtf8();
        const qsizetype size = std::min<qsizetype>(wide.size(), sizeof text);
        std::copy_n(wide.constData(), size, text);
        return QByteArrayView(text, size);
    }
    int value = year * 10000 + month * 100 + day;
    for (int i = 7; i >= 0; --i, value /= 10)
        text[i] = char('0' + value % 10);
    return QByteArrayView(text, 8);
}

QByteArrayView Flag(bool value) {
    return value ? QByteArrayView("Y") : QByteArrayView();
}

// The code point of one whole UTF-8 character.
char32_t CodePoint(QByteArrayView character) {
    const auto byte = [character](qsizetype i) { return char32_t(uchar(character[i])); };
    if (character.size() == 1)
        return byte(0);
    char32_t code = byte(0) & (0x7f >> character.size());
    for (qsizetype i = 1; i < character.size(); ++i)
        code = (code << 6) | (byte(i) & 0x3f);
    return code;
}

bool IsBlankAscii(uchar c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Valid UTF-8 without the blanks at both ends, the same blanks QString::trimmed
// takes away; a value read from the log is written from its own bytes.
QByteArrayView Trimmed(QByteArrayView text) {
    while (!text.isEmpty()) {
        const uchar last = uchar(text.back());
        if (last < 0x80) {
            if (!IsBlankAscii(last))
                break;
            text.chop(1);
            continue;
        }
        qsizetype start = text.size() - 1;
        while (start > 0 && (uchar(text[start]) & 0xc0) == 0x80)
            --start;
        if (!QChar::isSpace(CodePoint(text.sliced(start))))
            break;
        text.truncate(start);
    }
    while (!text.isEmpty()) {
        const uchar lead = uchar(text.front());
        if (lead < 0x80) {
            if (!IsBlankAscii(lead))
                break;
            text = text.sliced(1);
            continue;
        }
        const qsizetype length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        if (length > text.size() || !QChar::isSpace(CodePoint(text.first(length))))
            break;
        text = text.sliced(length);
    }
    return text;
}

// A key for the look-ups of a text, without copying it.
QByteArray Key(QByteArrayView text) {
    return QByteArray::fromRawData(text.data(), text.size());
}

// A QsoRecord read as if it were a stored row.
class RecordRow {
public:
    explicit RecordRow(const QsoRecord& qso) : qso_(qso) {}
    // Valid until the next call.
    QByteArrayView Utf8(QString QsoRecord::*field) const {
        text_ = (qso_.*field).toUtf8();
        return text_;
    }
    QDate Date(QDate QsoRecord::*field) const { return qso_.*field; }
    bool Flag(bool QsoRecord::*field) const { return qso_.*field; }
    qint32 Number(qint32 QsoRecord::*field) const { return qso_.*field; }
    double Real(double QsoRecord::*field) const { return qso_.*field; }

private:
    const QsoRecord& qso_;
    mutable QByteArray text_;
};

} // namespace

AdifWriter::AdifWriter(QIODevice& device, TextCodec::Form encoding) : device_(device), encoding_(encoding) {
    held_.reserve(kWriteBlock + 4096);
    if (encoding_ == TextCodec::Form::CodePage) {
        codePage_.emplace("windows-1251");
        if (!codePage_->isValid())
            codePage_.reset();
    }
}

void AdifWriter::SetStyle(AdifRecordStyle style) {
    style_ = std::move(style);
    operator_ = style_.Operator ? style_.Operator->trimmed().toUtf8() : QByteArray();
    modes_.clear();
}

void AdifWriter::AppendValueBytes(QStringView value) {
    if (encoding_ == TextCodec::Form::CodePage) {
        if (!codePage_) {
            value_ = TextCodec::Encode(value.toString(), encoding_);
            return;
        }
        value_ = codePage_->encode(value);
        // Text the code page cannot hold is written as UTF-8, never as '?'.
        // A converter that met an error is built anew, since resetting it
        // does not bring every backend back.
        if (codePage_->hasError()) {
            codePage_.emplace("windows-1251");
            value_ = value.toUtf8();
        }
        return;
    }
    value_.resize(utf8_.requiredSpace(value.size()));
    char* end = utf8_.appendToBuffer(value_.data(), value);
    value_.truncate(end - value_.constData());
}

QByteArrayView AdifWriter::Valid(QByteArrayView text) {
    if (text.isValidUtf8())
        return text;
    valid_ = QString::fromUtf8(text).toUtf8();
    return valid_;
}

QByteArrayView AdifWriter::Replaced(QByteArrayView text, std::initializer_list<char> from, char to) {
    const auto match = [from](char c) { return std::find(from.begin(), from.end(), c) != from.end(); };
    if (std::none_of(text.begin(), text.end(), match))
        return text;
    // ASCII bytes never occur inside a UTF-8 sequence, so bytes can be replaced one by one.
    replaced_.resize(0);
    for (const char c : text) {
        if (!match(c))
            replaced_ += c;
        else if (to)
            replaced_ += to;
    }
    return replaced_;
}

void AdifWriter::AddField(QLatin1StringView name, QByteArrayView value) {
    value = Trimmed(value);
    if (value.isEmpty())
        return;
    AddItem(name, value);
    ++fields_;
}

void AdifWriter::AddItem(QLatin1StringView name, QByteArrayView value) {
    if (encoding_ == TextCodec::Form::CodePage) {
        AppendValueBytes(QString::fromUtf8(value));
        value = value_;
    }
    char length[24];
    const auto [lengthEnd, ec] = std::to_chars(length, length + sizeof length, value.size());
    const qsizetype digits = lengthEnd - length;
    // "<" name ":" length ">" value, copied into the block in one piece.
    const qsizetype at = held_.size();
    held_.resize(at + 3 + name.size() + digits + value.size());
    char* out = held_.data() + at;
    *out++ = '<';
    out = std::copy_n(name.data(), name.size(), out);
    *out++ = ':';
    out = std::copy_n(length, digits, out);
    *out++ = '>';
    std::copy_n(value.data(), value.size(), out);
}

const AdifWriter::FrequencyTexts& AdifWriter::TextsOf(QByteArrayView frequency) {
    auto known = frequencies_.constFind(Key(frequency));
    if (known != frequencies_.cend())
        return *known;
    if (frequencies_.size() >= kFrequencyCache)
        frequencies_.clear();
    const AdifBandReading reading = AdifBandReading::Of(QString::fromUtf8(frequency));
    const FrequencyTexts texts{reading.Mhz.toUtf8(), QByteArray(reading.Band.data(), reading.Band.size())};
    return *frequencies_.insert(QByteArray(frequency.data(), frequency.size()), texts);
}

QByteArrayView AdifWriter::Band(QByteArrayView frequency, double digiBand) {
    const QByteArray& band = TextsOf(frequency).Band;
    if (!band.isEmpty() || digiBand <= 0)
        return band;
    // The band number when the frequency names no band.
    return TextsOf(QString::number(digiBand).toUtf8()).Band;
}

const AdifWriter::ModeTexts& AdifWriter::Mode(QByteArrayView mode) {
    auto known = modes_.constFind(Key(mode));
    if (known != modes_.cend())
        return *known;
    if (modes_.size() >= kModeCache)
        modes_.clear();
    const QString text = QString::fromUtf8(mode).trimmed();
    ModeTexts texts;
    if (style_.Form == AdifRecordForm::Upload) {
        // On-line logs take the mode by the name they know, alone.
        texts.Mode =
            QString(text).replace(QLatin1String("BPSK"), QLatin1String("PSK"), Qt::CaseInsensitive).toUtf8();
        return *modes_.insert(QByteArray(mode.data(), mode.size()), texts);
    }
    // ADIF 3 writes a submode under its mode: PSK63 as MODE PSK and SUBMODE
    // PSK63, so that readers tell it from PSK31.
    const AdifSubmodes::Pair pair = AdifSubmodes::ForLogged(text, style_.AdifModes.value(text.toUpper()));
    texts.Mode = pair.Mode.toUtf8();
    texts.Submode = pair.Submode.toUtf8();
    texts.Logged = pair.Logged.toUtf8();
    return *modes_.insert(QByteArray(mode.data(), mode.size()), texts);
}

bool AdifWriter::Start(const QStringList& lines, const QList<Field>& fields) {
    const QStringList text = lines.isEmpty() ? QStringList{QCoreApplication::applicationName()} : lines;
    for (const QString& line : text) {
        AppendValueBytes(line);
        held_ += value_;
        held_ += "\r\n";
    }
    for (const Field& field : fields) {
        const QByteArray name = field.Name.toLatin1();
        AddField(QLatin1StringView(name), field.Value.toUtf8());
        held_ += "\r\n";
    }
    held_ += "<EOH>\r\n";
    return WriteHeld();
}

template <typename Row> bool AdifWriter::WriteRecord(const Row& row) {
    const qsizetype start = held_.size();
    const int fieldsBefore = fields_;
    const bool full = style_.Form == AdifRecordForm::Full;
    char date[16];
    const auto text = [&](QString QsoRecord::*field) { return Valid(row.Utf8(field)); };
    const auto field = [&](QLatin1StringView name, QString QsoRecord::*column) {
        AddField(name, text(column));
    };
    // A record is one line: line breaks in a text become blanks.
    const auto oneLine = [&](QByteArrayView value) { return Replaced(value, {'\r', '\n'}, ' '); };
    if (style_.Operator)
        AddItem("OPERATOR"_L1, operator_);
    AddField("CALL"_L1, Replaced(text(&QsoRecord::CallSign), {' '}, 0));
    AddField("QSO_DATE"_L1, AdifDate(row.Date(&QsoRecord::QSODate), date));
    AddField("TIME_ON"_L1, Replaced(text(&QsoRecord::QSOTime), {':'}, 0));
    // Kept for the band further on; its memory serves the next record too.
    frequency_.resize(0);
    frequency_.append(text(&QsoRecord::QSOBand));
    const QByteArrayView frequency = frequency_;
    AddField("FREQ"_L1, TextsOf(frequency).Mhz);
    const ModeTexts& mode = Mode(text(&QsoRecord::QSOMode));
    AddField("MODE"_L1, mode.Mode);
    AddField("SUBMODE"_L1, mode.Submode);
    AddField(QLatin1StringView(AdifSubmodes::kLoggedModeField), mode.Logged);
    field("RST_SENT"_L1, &QsoRecord::QSOReportSent);
    field("RST_RCVD"_L1, &QsoRecord::QSOReportRecived);
    if (full) {
        field("NAME"_L1, &QsoRecord::OMName);
        field("QTH"_L1, &QsoRecord::OMQTH);
        field("STATE"_L1, &QsoRecord::State);
        field("GRIDSQUARE"_L1, &QsoRecord::Grid);
        field("IOTA"_L1, &QsoRecord::IOTA);
        field("QSL_VIA"_L1, &QsoRecord::QSLManager);
        // The QSL state letter: T sent, Q queued, P printed, N do not send, F not sent.
        const QByteArrayView sent = Trimmed(text(&QsoRecord::QSLSentAdv));
        const char letter = sent.size() == 1 ? char(std::toupper(uchar(sent.front()))) : '\0';
        if (letter == 'T') {
            AddField("QSL_SENT"_L1, "Y");
        } else if (letter == 'Q') {
            AddField("QSL_STATUS"_L1, "Q");
            AddField("QSL_SENT"_L1, "Q");
        } else if (letter == 'P' || letter == 'N') {
            AddField("QSL_STATUS"_L1, QByteArrayView(&letter, 1));
        }
        AddField("QSLSDATE"_L1, AdifDate(row.Date(&QsoRecord::QSLSentDate), date));
        AddField("QSL_RCVD"_L1, Flag(row.Flag(&QsoRecord::QSLRec)));
        AddField("QSLRDATE"_L1, AdifDate(row.Date(&QsoRecord::QSLRecDate), date));
        field("PFX"_L1, &QsoRecord::MainPrefix);
        field("DXCC_PREF"_L1, &QsoRecord::DXCCPrefix);
        const QByteArrayView note = text(&QsoRecord::QSOAddInfo);
        AddField("COMMENT"_L1, oneLine(note));
        // COMMENT is one line for every reader; a note of several lines also
        // goes whole into NOTES, ADIF's field for text with line breaks, so
        // that it comes back as it was.
        if (note.contains('\n') || note.contains('\r'))
            AddField("NOTES"_L1, note);
        AddField("MARKER"_L1, Flag(row.Number(&QsoRecord::Marker) == 1));
    }
    AddField("BAND"_L1, Band(frequency, row.Real(&QsoRecord::DigiBand)));
    if (full) {
        field("CONT"_L1, &QsoRecord::Continent);
        AddField("EQSL_QSL_RCVD"_L1, Flag(row.Flag(&QsoRecord::QSLReceQSLcc)));
        AddField("LOTW_QSL_RCVD"_L1, Flag(row.Flag(&QsoRecord::LoTWRec)));
        AddField("LOTW_QSLRDATE"_L1, AdifDate(row.Date(&QsoRecord::LoTWRecDate), date));
        AddField("LOTW_QSL_SENT"_L1, Flag(row.Flag(&QsoRecord::LoTWSent)));
    }
    AddField("QSLMSG"_L1, oneLine(text(&QsoRecord::QSLInfo)));
    if (full) {
        field("STATE1"_L1, &QsoRecord::State1);
        field("STATE2"_L1, &QsoRecord::State2);
        field("STATE3"_L1, &QsoRecord::State3);
        field("STATE4"_L1, &QsoRecord::State4);
        field("CQZ"_L1, &QsoRecord::CQZone);
        field("ITUZ"_L1, &QsoRecord::ITUZone);
        // Award references keep their lines apart with "|".
        const QByteArrayView awards = text(&QsoRecord::AwardsEx);
        if (awards.contains("\r\n")) {
            QByteArray lines = awards.toByteArray();
            lines.replace("\r\n", "|");
            AddField("AwardsEx"_L1, oneLine(lines));
        } else {
            AddField("AwardsEx"_L1, oneLine(awards));
        }
        // Only the exception is written: a contact that does not count for DXCC.
        if (!row.Flag(&QsoRecord::ValidDX))
            AddItem("ValidDX"_L1, "N");
        field("SAT_NAME"_L1, &QsoRecord::SAT_NAME);
        field("SAT_MODE"_L1, &QsoRecord::SAT_MODE);
    }
    field("PROP_MODE"_L1, &QsoRecord::PROP_MODE);
    if (full) {
        field("DXCC"_L1, &QsoRecord::DXCC);
        field("QSL_RCVD_VIA"_L1, &QsoRecord::QSL_RCVD_VIA);
        field("QSL_SENT_VIA"_L1, &QsoRecord::QSL_SENT_VIA);
        AddField("NoCalcDXCC"_L1, Flag(row.Flag(&QsoRecord::NoCalcDXCC)));
    }
    // The operator and a flag alone are no contact.
    if (fields_ == fieldsBefore) {
        held_.truncate(start);
        return error_.isEmpty();
    }
    held_ += "<EOR>\r\n";
    ++records_;
    return held_.size() < kWriteBlock || WriteHeld();
}

bool AdifWriter::Record(const QsoRecord& qso) {
    return WriteRecord(RecordRow(qso));
}

bool AdifWriter::Record(const QsoRowView& row) {
    return WriteRecord(row);
}

bool AdifWriter::Append(QByteArrayView records, int count) {
    if (!WriteHeld())
        return false;
    if (device_.write(records.data(), records.size()) != records.size()) {
        error_ = device_.errorString();
        return false;
    }
    records_ += count;
    return true;
}

bool AdifWriter::End() {
    return WriteHeld();
}

bool AdifWriter::WriteHeld() {
    if (!error_.isEmpty())
        return false;
    if (!held_.isEmpty() && device_.write(held_) != held_.size()) {
        error_ = device_.errorString();
        return false;
    }
    held_.resize(0); // keeps the block's memory for the next records
    return true;
}
