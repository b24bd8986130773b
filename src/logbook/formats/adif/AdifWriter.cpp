#include "logbook/formats/adif/AdifWriter.h"

#include "core/FrequencyConversion.h"
#include "core/QsoRecord.h"

#include <QCoreApplication>
#include <QIODevice>

#include <charconv>

using namespace Qt::Literals::StringLiterals;

namespace {

// Records are handed to the device in blocks of about this size.
constexpr qsizetype kWriteBlock = 1 << 16;

// Frequencies seen often enough (a log's FT8 spots) that their texts are kept.
constexpr qsizetype kFrequencyCache = 4096;

QString AdifDate(const QDate& date) {
    if (!date.isValid())
        return QString();
    if (date.year() < 1 || date.year() > 9999)
        return date.toString(QStringLiteral("yyyyMMdd"));
    char16_t text[8];
    int value = date.year() * 10000 + date.month() * 100 + date.day();
    for (int i = 7; i >= 0; --i, value /= 10)
        text[i] = char16_t(u'0' + value % 10);
    return QString(reinterpret_cast<const QChar*>(text), 8);
}

QString Flag(bool value) {
    return value ? QStringLiteral("Y") : QString();
}

// A record is one line: line breaks in a note become blanks.
QString OneLine(QString text) {
    text.replace('\r', ' ').replace('\n', ' ');
    return text;
}

// Award references keep their lines apart with "|".
QString AwardLines(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("|"));
}

QString WithoutBlanks(QString text) {
    return text.remove(QLatin1Char(' '));
}

} // namespace

AdifWriter::AdifWriter(QIODevice& device, TextCodec::Form encoding) : device_(device), encoding_(encoding) {
    held_.reserve(kWriteBlock + 4096);
    if (encoding_ == TextCodec::Form::CodePage) {
        codePage_.emplace("windows-1251");
        if (!codePage_->isValid())
            codePage_.reset();
    }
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

void AdifWriter::AddField(QLatin1StringView name, QStringView value) {
    value = value.trimmed();
    if (value.isEmpty())
        return;
    AddItem(name, value);
    ++fields_;
}

void AdifWriter::AddItem(QLatin1StringView name, QStringView value) {
    AppendValueBytes(value.trimmed());
    char length[24];
    const auto [end, ec] = std::to_chars(length, length + sizeof length, value_.size());
    held_ += '<';
    held_.append(name.data(), name.size());
    held_ += ':';
    held_.append(length, end - length);
    held_ += '>';
    held_ += value_;
}

const AdifWriter::FrequencyTexts& AdifWriter::TextsOf(const QString& frequency) {
    auto known = frequencies_.constFind(frequency);
    if (known != frequencies_.cend())
        return *known;
    if (frequencies_.size() >= kFrequencyCache)
        frequencies_.clear();
    FrequencyTexts texts;
    texts.Mhz = NormalizeFrequencyText(frequency);
    if (texts.Mhz == QLatin1String("0"))
        texts.Mhz.clear();
    // Only a band of the band table: a name made up for a frequency outside
    // every band ("27m" for 11 MHz) is no ADIF band.
    if (FrequencyToKhzText(frequency) != QLatin1String("0"))
        texts.Band = FrequencyToBandName(frequency).toLower();
    return *frequencies_.insert(frequency, texts);
}

QString AdifWriter::Band(const QsoRecord& qso) {
    const QString& band = TextsOf(qso.QSOBand).Band;
    if (!band.isEmpty() || qso.DigiBand <= 0)
        return band;
    // The band number when the frequency names no band.
    return TextsOf(QString::number(qso.DigiBand)).Band;
}

QString AdifWriter::Mode(const QString& mode) const {
    const QString text = mode.trimmed();
    if (style_.Form == AdifRecordForm::Upload)
        return QString(text).replace(QLatin1String("BPSK"), QLatin1String("PSK"), Qt::CaseInsensitive);
    const QString adif = style_.AdifModes.value(text.toUpper()).trimmed();
    return adif.isEmpty() ? text : adif;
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
        AddField(QLatin1StringView(name), field.Value);
        held_ += "\r\n";
    }
    held_ += "<EOH>\r\n";
    return WriteHeld();
}

bool AdifWriter::Record(const QsoRecord& qso) {
    const qsizetype start = held_.size();
    const int fieldsBefore = fields_;
    const bool full = style_.Form == AdifRecordForm::Full;
    if (style_.Operator)
        AddItem("OPERATOR"_L1, *style_.Operator);
    AddField("CALL"_L1, WithoutBlanks(qso.CallSign));
    AddField("QSO_DATE"_L1, AdifDate(qso.QSODate));
    AddField("TIME_ON"_L1, QString(qso.QSOTime).remove(QLatin1Char(':')));
    AddField("FREQ"_L1, TextsOf(qso.QSOBand).Mhz);
    AddField("MODE"_L1, Mode(qso.QSOMode));
    AddField("RST_SENT"_L1, qso.QSOReportSent);
    AddField("RST_RCVD"_L1, qso.QSOReportRecived);
    if (full) {
        AddField("NAME"_L1, qso.OMName);
        AddField("QTH"_L1, qso.OMQTH);
        AddField("STATE"_L1, qso.State);
        AddField("GRIDSQUARE"_L1, qso.Grid);
        AddField("IOTA"_L1, qso.IOTA);
        AddField("QSL_VIA"_L1, qso.QSLManager);
        // The QSL state letter: T sent, Q queued, P printed, N do not send, F not sent.
        const QString sent = qso.QSLSentAdv.trimmed().toUpper();
        if (sent == QLatin1String("T")) {
            AddField("QSL_SENT"_L1, u"Y");
        } else if (sent == QLatin1String("Q")) {
            AddField("QSL_STATUS"_L1, u"Q");
            AddField("QSL_SENT"_L1, u"Q");
        } else if (sent == QLatin1String("P") || sent == QLatin1String("N")) {
            AddField("QSL_STATUS"_L1, sent);
        }
        AddField("QSLSDATE"_L1, AdifDate(qso.QSLSentDate));
        AddField("QSL_RCVD"_L1, Flag(qso.QSLRec));
        AddField("QSLRDATE"_L1, AdifDate(qso.QSLRecDate));
        AddField("PFX"_L1, qso.MainPrefix);
        AddField("DXCC_PREF"_L1, qso.DXCCPrefix);
        AddField("COMMENT"_L1, OneLine(qso.QSOAddInfo));
        // COMMENT is one line for every reader; a note of several lines also
        // goes whole into NOTES, ADIF's field for text with line breaks, so
        // that it comes back as it was.
        if (qso.QSOAddInfo.contains('\n') || qso.QSOAddInfo.contains('\r'))
            AddField("NOTES"_L1, qso.QSOAddInfo);
        AddField("MARKER"_L1, Flag(qso.Marker == 1));
    }
    AddField("BAND"_L1, Band(qso));
    if (full) {
        AddField("CONT"_L1, qso.Continent);
        AddField("EQSL_QSL_RCVD"_L1, Flag(qso.QSLReceQSLcc));
        AddField("LOTW_QSL_RCVD"_L1, Flag(qso.LoTWRec));
        AddField("LOTW_QSLRDATE"_L1, AdifDate(qso.LoTWRecDate));
        AddField("LOTW_QSL_SENT"_L1, Flag(qso.LoTWSent));
    }
    AddField("QSLMSG"_L1, OneLine(qso.QSLInfo));
    if (full) {
        AddField("STATE1"_L1, qso.State1);
        AddField("STATE2"_L1, qso.State2);
        AddField("STATE3"_L1, qso.State3);
        AddField("STATE4"_L1, qso.State4);
        AddField("CQZ"_L1, qso.CQZone);
        AddField("ITUZ"_L1, qso.ITUZone);
        AddField("AwardsEx"_L1, OneLine(AwardLines(qso.AwardsEx)));
        // Only the exception is written: a contact that does not count for DXCC.
        if (!qso.ValidDX)
            AddItem("ValidDX"_L1, u"N");
        AddField("SAT_NAME"_L1, qso.SAT_NAME);
        AddField("SAT_MODE"_L1, qso.SAT_MODE);
    }
    AddField("PROP_MODE"_L1, qso.PROP_MODE);
    if (full) {
        AddField("DXCC"_L1, qso.DXCC);
        AddField("QSL_RCVD_VIA"_L1, qso.QSL_RCVD_VIA);
        AddField("QSL_SENT_VIA"_L1, qso.QSL_SENT_VIA);
        AddField("NoCalcDXCC"_L1, Flag(qso.NoCalcDXCC));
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
