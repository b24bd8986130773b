/*
 * Turns the fields of one ADIF record into the columns of a contact. Apply first lets Collect sort
 * the fields into numbered slots through ItemOf, then MapItems writes the slots into the record,
 * with MapTime, MapFrequency and MapMode for the columns that need several fields. Along the way
 * notKept_ gathers the names of fields whose content is dropped, and failed_ takes the name of the
 * field that stopped the mapping. The slots and lists belong to the object and are used again for
 * the next record.
 */
#include "logbook/formats/adif/AdifColumnMap.h"

#include "core/BandTable.h"
#include "core/FrequencyConversion.h"
#include "core/QsoRecord.h"
#include "core/adif/AdifBands.h"
#include "data/log/QsoColumnWidths.h"
#include "data/log/QsoDerivedColumns.h"

#include <cmath>

// The numbers index kItemNames, seen_ and values_, so a new item goes in the same place here and
// in the name table.
enum AdifColumnMap::Item : int {
    CALL,
    QSO_DATE,
    TIME_ON,
    TIME_OFF,
    FREQ,
    BAND,
    MODE,
    SUBMODE,
    RST_RCVD,
    RST_SENT,
    SRX,
    SRX_STRING,
    PROP_MODE,
    SAT_MODE,
    SAT_NAME,
    STX,
    STX_STRING,
    NAME,
    QTH,
    STATE,
    STATE1,
    STATE2,
    STATE3,
    STATE4,
    IOTA,
    GRIDSQUARE,
    QSL_SENT_VIA,
    QSL_RCVD_VIA,
    AWARDSEX,
    NOTES,
    COMMENT,
    QSLSDATE,
    QSLRDATE,
    QSL_INFO,
    QSL_STATUS,
    QSL_SENT,
    NOCALCDXCC,
    QSLMSG,
    EQSL_QSL_RCVD,
    EQSL_RCVD,
    LOTW_QSLRDATE,
    LOTWRECDATE,
    LOTWREC,
    LOTW_QSL_RCVD,
    LOTW_QSL_SENT,
    QSL_RCVD,
    QSL_VIA,
    MARKER,
    VALIDDX,
    CONT,
    CQZ,
    ITUZ,
    PFX,
    DXCC_PREF,
    DXCC,
    CNTY,
    OPERATOR,
    APP_VORNIK_MODE,
    ItemCount
};

namespace {

constexpr const char* kItemNames[] = {"CALL",          "QSO_DATE",       "TIME_ON",       "TIME_OFF",
                                      "FREQ",          "BAND",           "MODE",          "SUBMODE",
                                      "RST_RCVD",      "RST_SENT",       "SRX",           "SRX_STRING",
                                      "PROP_MODE",     "SAT_MODE",       "SAT_NAME",      "STX",
                                      "STX_STRING",    "NAME",           "QTH",           "STATE",
                                      "STATE1",        "STATE2",         "STATE3",        "STATE4",
                                      "IOTA",          "GRIDSQUARE",     "QSL_SENT_VIA",  "QSL_RCVD_VIA",
                                      "AWARDSEX",      "NOTES",          "COMMENT",       "QSLSDATE",
                                      "QSLRDATE",      "QSL_INFO",       "QSL_STATUS",    "QSL_SENT",
                                      "NOCALCDXCC",    "QSLMSG",         "EQSL_QSL_RCVD", "EQSL_RCVD",
                                      "LOTW_QSLRDATE", "LOTWRECDATE",    "LOTWREC",       "LOTW_QSL_RCVD",
                                      "LOTW_QSL_SENT", "QSL_RCVD",       "QSL_VIA",       "MARKER",
                                      "VALIDDX",       "CONT",           "CQZ",           "ITUZ",
                                      "PFX",           "DXCC_PREF",      "DXCC",          "CNTY",
                                      "OPERATOR",      "APP_VORNIK_MODE"};
// This catches a missing name but not two names in the wrong order.
static_assert(std::size(kItemNames) == AdifColumnMap::ItemCount);
static_assert(AdifColumnMap::ItemCount <= 64);

constexpr int kUnknown = -1;
// Name texts remembered by address.
constexpr qsizetype kRememberedTexts = 512;

// Value returns a reference, so an absent field needs a text that outlives the call.
const QString kEmpty;

// "yyyymmdd"; an invalid date when the text is anything else.
QDate AdifDate(const QString& text) {
    if (text.size() != 8)
        return {};
    for (const QChar c : text) {
        if (!c.isDigit())
            return {};
    }
    // Eight digits that form no calendar day, such as "20240230", give an invalid date too.
    return QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
}

bool Flag(const QString& value) {
    // Exactly a capital "Y" counts; "y" or "N" is false.
    return value == QLatin1String("Y");
}

// Blanks inside states and island numbers become "-", as the award lists write them.
QString Dashed(const QString& value) {
    return QString(value.trimmed()).replace(QLatin1Char(' '), QLatin1Char('-'));
}

QString CleanCall(QString call) {
    // "qq1qq\p." becomes "QQ1QQ/P".
    call.replace(QLatin1Char('\\'), QLatin1Char('/'));
    call.remove(QLatin1Char('.')).remove(QLatin1Char(',')).remove(QLatin1Char(';'));
    call.remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    return call.toUpper();
}

// Line breaks as blanks, the way a note is written on one line.
QString OneLine(const QString& text) {
    return QString(text)
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .trimmed();
}

QString Appended(const QString& current, const QString& value) {
    return current.isEmpty() ? value : current + QLatin1Char(' ') + value;
}

// A zone of one or two digits, padded to two; empty when it is no zone.
QString Zone(const QString& value) {
    bool number = false;
    const int zone = value.toInt(&number);
    // "5" becomes "05" and "0" becomes "00"; "100" and "x" give the empty text that MapItems takes
    // as a failure.
    if (!number || zone < 0 || zone > 99)
        return {};
    return QStringLiteral("%1").arg(zone, 2, 10, QLatin1Char('0'));
}

} // namespace

AdifColumnMap::AdifColumnMap(AdifColumnMapSettings settings)
    : settings_(std::move(settings)), bands_([](const QString& text) { return FrequencyToDigiBand(text); }) {
    bands_.SetFormat(settings_.Format);
}

// Finds the item number in two stages: by the address of the name's characters, which costs no
// comparison of text, and then by its spelling. The names in kItemNames are searched, without
// regard to case, when a spelling is new.
int AdifColumnMap::ItemOf(const QString& name) {
    const auto known = itemOfText_.constFind(name.constData());
    if (known != itemOfText_.constEnd())
        return known->second;
    auto spelled = itemOfName_.constFind(name);
    if (spelled == itemOfName_.constEnd()) {
        int item = kUnknown;
        const QByteArray upper = name.toUpper().toLatin1();
        for (int i = 0; i < ItemCount; ++i) {
            if (upper == kItemNames[i]) {
                item = i;
                break;
            }
        }
        // Unknown names are remembered as well, so the search runs once per spelling.
        spelled = itemOfName_.insert(name, item);
    }
    // Callers that make a new text for every field must not grow it without end.
    if (itemOfText_.size() >= kRememberedTexts)
        itemOfText_.clear();
    // The name is kept beside its number, which holds its shared characters in memory; otherwise
    // the address could be used again for a different name and give the wrong item.
    itemOfText_.insert(name.constData(), {name, spelled.value()});
    return spelled.value();
}

void AdifColumnMap::Collect(const AdifRecord& record) {
    // The texts in values_ are not cleared and may still be those of an earlier record, so a slot
    // must be read through Value, which looks at seen_ first.
    seen_.fill(false);
    notKept_.clear();
    for (const AdifField& field : record.fields) {
        const int item = ItemOf(field.name);
        if (item == kUnknown) {
            // An unknown field without content loses nothing and is not reported.
            if (field.value.trimmed().isEmpty())
                continue;
            auto upper = upperNames_.constFind(field.name);
            if (upper == upperNames_.cend()) {
                if (upperNames_.size() >= kRememberedTexts)
                    upperNames_.clear();
                upper = upperNames_.insert(field.name, field.name.toUpper());
            }
            notKept_ << *upper;
            continue;
        }
        // The first field of a name counts; a later one that says otherwise is not kept.
        if (seen_[item]) {
            const QString value = field.value.trimmed();
            // Both sides are trimmed, so a repeat that differs just in outer blanks is not
            // reported.
            if (!value.isEmpty() && value != values_[item])
                notKept_ << QString::fromLatin1(kItemNames[item]);
            continue;
        }
        // An empty first field takes the slot too; a later one with content is then reported and
        // not used.
        seen_[item] = true;
        values_[item] = field.value.trimmed();
    }
}

QString AdifColumnMap::CountyText(const QString& cnty) {
    QString text = cnty;
    // "CA,Los Angeles" becomes "CA-Los_Angeles".
    text.replace(QLatin1Char(','), QLatin1Char('-'));
    text.replace(QLatin1Char(' '), QLatin1Char('_'));
    return text;
}

bool AdifColumnMap::HasCall() const {
    return Has(CALL);
}

const QString& AdifColumnMap::Value(int item) const {
    return seen_[item] ? values_[item] : kEmpty;
}

// On false the record may already be partly filled, since the columns are written one by one up to
// the failing field.
bool AdifColumnMap::Apply(const AdifRecord& record, QsoRecord& qso) {
    failed_.clear();
    Collect(record);
    return MapItems(qso);
}

bool AdifColumnMap::MapTime(int item, QsoRecord& qso) {
    const QString& time = Value(item);
    // An empty time is no error and leaves the column untouched.
    if (time.isEmpty())
        return true;
    bool digits = time.size() >= 4;
    for (qsizetype i = 0; digits && i < time.size(); ++i)
        digits = time.at(i).isDigit();
    // "235959" gives "23:59"; "123", "2460" and "12:30" fail, for too few digits, the minutes and
    // the colon.
    if (!digits || time.left(2).toInt() > 23 || time.mid(2, 2).toInt() > 59) {
        failed_ = QString::fromLatin1(kItemNames[item]);
        return false;
    }
    qso.QSOTime = time.left(2) + QLatin1Char(':') + time.mid(2, 2);
    return true;
}

// Sets DigiBand and the band text from the frequency, or from the band when no usable frequency is
// given. Without a result both columns stay as they were.
void AdifColumnMap::MapFrequency(QsoRecord& qso) {
    bool number = false;
    double mhz = Has(FREQ) ? Value(FREQ).toDouble(&number) : 0.0;
    // "inf" and "nan" read as numbers, but name no frequency.
    if (!number || !std::isfinite(mhz))
        mhz = 0.0;
    const TBandTable& table = ProgramBandTable();
    // The band stands in only when the record has no frequency yet, so a known frequency is not
    // replaced by the band's rough one.
    if (mhz <= 0.0 && Has(BAND) && qso.DigiBand == 0.0) {
        const QString band = Value(BAND);
        const QString upper = band.toUpper();
        // The whole table is searched for the band's name before its MHz text is tried, so a name
        // has precedence.
        for (const TBandRecord& row : table.Rows()) {
            if (row.BandName == upper) {
                mhz = row.MhzText.toDouble();
                break;
            }
        }
        if (mhz <= 0.0) {
            for (const TBandRecord& row : table.Rows()) {
                if (row.MhzText == band) {
                    mhz = row.MhzText.toDouble();
                    break;
                }
            }
        }
        // A band of ADIF's list that the band table lacks stands at its lower edge.
        if (mhz <= 0.0)
            mhz = AdifBands::BandOnlyMhz(band).value_or(0.0);
    }
    if (mhz <= 0.0)
        return;
    const double khz = mhz * 1000.0;
    // The band is looked up at the whole kHz: 14.0744 MHz is 14074.4 kHz and is looked up as
    // 14.074. The band text below gets the unrounded value.
    const QString digiBand = table.DigiBandOfMhz(std::nearbyint(khz) / 1000.0);
    qso.DigiBand = digiBand.toDouble();
    const std::optional<QString> text = bands_.BandTextForKhz(khz);
    // Without a text, or with Freqformat4, the column takes the DigiBand text itself.
    qso.QSOBand = text && settings_.Format != FrequencyFormat::Freqformat4 ? FittingBandText(*text, khz) : digiBand;
}

QString AdifColumnMap::FittingBandText(const QString& text, double khz) {
    static const int width = QsoColumnWidths::WidthOf("QSOBand");
    // A column without a known width sets no limit.
    if (width <= 0 || text.size() <= width)
        return text;
    // The frequency in MHz to 10 Hz, zeros after the kHz dropped: still the
    // same frequency, with at least three decimals, never the one or two
    // that spell kHz.
    QString mhz = BandSelector::FormatDigits(std::nearbyint(khz * 100.0), u"0 00000");
    // The difference counts the point as well, so above 4 means more than three decimals:
    // "14.07000" stops at "14.070" and "14.07450" at "14.0745".
    while (mhz.endsWith(QLatin1Char('0')) && mhz.size() - mhz.indexOf('.') > 4)
        mhz.chop(1);
    // If the shorter spelling does not fit either, the text is returned as it came.
    return mhz.size() <= width ? mhz : text;
}

// Searches the whole table by ADIF name before trying the log's own names, so an ADIF match in a
// late row wins over an own name in an early one. The pointer leads into settings_.Modes and is
// good as long as that list is unchanged.
const ModeTable::Entry* AdifColumnMap::FindMode(const QString& mode) const {
    for (const ModeTable::Entry& row : settings_.Modes) {
        if (row.ModeAdif.compare(mode, Qt::CaseInsensitive) == 0)
            return &row;
    }
    return FindLogMode(mode);
}

const ModeTable::Entry* AdifColumnMap::FindLogMode(const QString& mode) const {
    for (const ModeTable::Entry& row : settings_.Modes) {
        if (row.Mode.compare(mode, Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

void AdifColumnMap::MapMode(QsoRecord& qso) {
    QString mode = Value(MODE);
    if (Has(APP_VORNIK_MODE)) {
        // Our own export keeps a mode ADIF has no name for beside its group.
        mode = Value(APP_VORNIK_MODE);
    } else if (Has(SUBMODE) && (FindMode(Value(SUBMODE)) || !FindLogMode(mode))) {
        // The submode names the contact's mode (PSK63 within PSK, FT4 within
        // MFSK), unless the mode table knows the mode by its own name and not
        // the submode: a log kept as SSB stays SSB for USB.
        mode = Value(SUBMODE);
    } else if (Has(SUBMODE)) {
        // The mode stays as MODE gives it, so the submode is reported as not kept.
        notKept_ << QString::fromLatin1(kItemNames[SUBMODE]);
    }
    // A mode the table lacks is stored as the record spells it.
    if (const ModeTable::Entry* row = FindMode(mode)) {
        if (row->Mode != mode)
            mode = row->Mode;
        if (rstSent_.isEmpty() || rstReceived_.isEmpty()) {
            rstSent_ = row->Report;
            rstReceived_ = row->Report;
        }
    }
    qso.QSOMode = mode;
}

bool AdifColumnMap::MapItems(QsoRecord& qso) {
    const auto fail = [this](int item) {
        failed_ = QString::fromLatin1(kItemNames[item]);
        return false;
    };
    // Taken before MapMode runs, which may put the mode's usual report in their place; they reach
    // the record after it.
    rstSent_ = Value(RST_SENT);
    rstReceived_ = Value(RST_RCVD);

    if (Has(CALL))
        qso.CallSign = CleanCall(Value(CALL));
    // Both calls are cleaned first, so case, dots and blanks make no difference to the comparison.
    if (Has(OPERATOR) && CleanCall(Value(OPERATOR)) != CleanCall(settings_.OwnCall))
        notKept_ << QString::fromLatin1(kItemNames[OPERATOR]);
    if (Has(QSO_DATE)) {
        qso.QSODate = AdifDate(Value(QSO_DATE));
        if (!qso.QSODate.isValid())
            return fail(QSO_DATE);
    }
    // The time mapped second overwrites the first. With TIME_ON 1200 and TIME_OFF 1210 the column
    // gets "12:10" when TimeOffWins is set and "12:00" otherwise.
    const int first = settings_.TimeOffWins ? TIME_ON : TIME_OFF;
    const int second = settings_.TimeOffWins ? TIME_OFF : TIME_ON;
    if (!MapTime(first, qso) || !MapTime(second, qso))
        return false;
    // One time column of hours and minutes: the other time and the seconds are not kept.
    if (Has(first) && Has(second) && Value(first).left(4) != Value(second).left(4))
        notKept_ << QString::fromLatin1(kItemNames[first]);
    const int kept = Has(second) ? second : first;
    // "120030" is reported for its 30 seconds, "120000" is not.
    if (Value(kept).size() > 4 && Value(kept).mid(4).toInt() != 0)
        notKept_ << QString::fromLatin1(kItemNames[kept]) + QStringLiteral(" (seconds)");
    if (Has(FREQ) || Has(BAND))
        MapFrequency(qso);
    if (Has(MODE))
        MapMode(qso);
    if (!rstReceived_.isEmpty())
        qso.QSOReportRecived = rstReceived_;
    if (!rstSent_.isEmpty())
        qso.QSOReportSent = rstSent_;
    // Must follow the reports above, as the number is added behind them: report "59" and SRX "12"
    // give "59 12".
    for (const int item : {SRX, SRX_STRING}) {
        if (Has(item))
            qso.QSOReportRecived = Appended(qso.QSOReportRecived, Value(item));
    }
    if (Has(PROP_MODE))
        qso.PROP_MODE = Value(PROP_MODE);
    if (Has(SAT_MODE))
        qso.SAT_MODE = Value(SAT_MODE);
    if (Has(SAT_NAME))
        qso.SAT_NAME = Value(SAT_NAME);
    for (const int item : {STX, STX_STRING}) {
        if (Has(item))
            qso.QSOReportSent = Appended(qso.QSOReportSent, Value(item));
    }
    if (Has(NAME))
        qso.OMName = Value(NAME);
    if (Has(QTH))
        qso.OMQTH = Value(QTH);
    const std::pair<int, QString*> states[] = {{STATE, &qso.State},   {STATE1, &qso.State1},
                                               {STATE2, &qso.State2}, {STATE3, &qso.State3},
                                               {STATE4, &qso.State4}, {IOTA, &qso.IOTA}};
    // Dashed turns "EU 005" into "EU-005". The loop has to run before the county, which is
    // compared with the finished State4.
    for (const auto& [item, column] : states) {
        if (Has(item))
            *column = Dashed(Value(item));
    }
    // The county goes where the log keeps it, unless the record names the district itself.
    if (Has(CNTY)) {
        const QString county = CountyText(Value(CNTY));
        if (!Has(STATE4))
            qso.State4 = county;
        else if (county != qso.State4)
            notKept_ << QString::fromLatin1(kItemNames[CNTY]);
    }
    if (Has(GRIDSQUARE))
        qso.Grid = Value(GRIDSQUARE);
    if (Has(QSL_SENT_VIA))
        qso.QSL_SENT_VIA = Value(QSL_SENT_VIA);
    if (Has(QSL_RCVD_VIA))
        qso.QSL_RCVD_VIA = Value(QSL_RCVD_VIA);
    // A bar separates the awards in the file, a line break in the column.
    if (Has(AWARDSEX))
        qso.AwardsEx = QString(Value(AWARDSEX)).replace(QLatin1Char('|'), QLatin1String("\r\n"));
    if (Has(NOTES))
        qso.QSOAddInfo = Value(NOTES);
    // The comment comes first, a blank only between it and the text there is.
    // A comment that is the notes on one line (as this log writes a note of
    // several lines) adds nothing.
    if (Has(COMMENT) && !(Has(NOTES) && Value(COMMENT) == OneLine(Value(NOTES))))
        qso.QSOAddInfo =
            qso.QSOAddInfo.isEmpty() ? Value(COMMENT) : Value(COMMENT) + QLatin1Char(' ') + qso.QSOAddInfo;
    // Derived from the note, so never a cut to list: the note is kept whole.
    qso.ShortNote = QsoDerivedColumns::ShortNoteOf(qso.QSOAddInfo);
    if (Has(QSLSDATE)) {
        qso.QSLSentDate = AdifDate(Value(QSLSDATE));
        if (!qso.QSLSentDate.isValid())
            return fail(QSLSDATE);
    }
    if (Has(QSLRDATE)) {
        qso.QSLRecDate = AdifDate(Value(QSLRDATE));
        if (!qso.QSLRecDate.isValid())
            return fail(QSLRDATE);
    }
    if (Has(QSL_INFO))
        qso.QSLInfo = Value(QSL_INFO);
    if (Has(QSL_STATUS))
        qso.QSLSentAdv = Value(QSL_STATUS);
    // Comes after QSL_STATUS on purpose of order: "Y", "Q" and "I" overwrite the status set there,
    // while other values leave it and just clear QSLSent.
    if (Has(QSL_SENT)) {
        const QString& sent = Value(QSL_SENT);
        qso.QSLSent = Flag(sent);
        if (sent == QLatin1String("Y"))
            qso.QSLSentAdv = QStringLiteral("T");
        else if (sent == QLatin1String("Q"))
            qso.QSLSentAdv = QStringLiteral("Q");
        else if (sent == QLatin1String("I"))
            qso.QSLSentAdv = QStringLiteral("N"); // how this log writes "do not send"
    }
    if (Flag(Value(NOCALCDXCC)))
        qso.NoCalcDXCC = true;
    // Written after QSL_INFO to the same column, so QSLMSG wins when both are present.
    if (Has(QSLMSG))
        qso.QSLInfo = Value(QSLMSG);
    // Two names share one column here and in the LoTW loops below; the later name in each list
    // wins.
    for (const int item : {EQSL_QSL_RCVD, EQSL_RCVD}) {
        if (Has(item))
            qso.QSLReceQSLcc = Flag(Value(item));
    }
    for (const int item : {LOTW_QSLRDATE, LOTWRECDATE}) {
        if (Has(item)) {
            qso.LoTWRecDate = AdifDate(Value(item));
            if (!qso.LoTWRecDate.isValid())
                return fail(item);
        }
    }
    for (const int item : {LOTWREC, LOTW_QSL_RCVD}) {
        if (Has(item))
            qso.LoTWRec = Flag(Value(item));
    }
    if (Has(LOTW_QSL_SENT))
        qso.LoTWSent = Flag(Value(LOTW_QSL_SENT));
    if (Has(QSL_RCVD))
        qso.QSLRec = Flag(Value(QSL_RCVD));
    if (Has(QSL_VIA))
        qso.QSLManager = Value(QSL_VIA);
    // Sets the mark but does not clear it: another value leaves what the record has. ValidDX below
    // is treated the same way, with "N".
    if (Flag(Value(MARKER)))
        qso.Marker = 1;
    if (Value(VALIDDX) == QLatin1String("N"))
        qso.ValidDX = false;
    if (Has(CONT))
        qso.Continent = Value(CONT);
    for (const auto& [item, column] : {std::pair{CQZ, &qso.CQZone}, std::pair{ITUZ, &qso.ITUZone}}) {
        if (!Has(item))
            continue;
        *column = Zone(Value(item));
        // A zone that is present but unusable fails the record instead of leaving the column
        // blank.
        if (column->isEmpty())
            return fail(item);
    }
    if (Has(PFX))
        qso.MainPrefix = Value(PFX);
    if (Has(DXCC_PREF))
        qso.DXCCPrefix = Value(DXCC_PREF);
    if (Has(DXCC))
        qso.DXCC = Value(DXCC);
    // Last, so the default fills in only when neither the fields nor the record gave a text.
    if (qso.QSLInfo.trimmed().isEmpty())
        qso.QSLInfo = settings_.DefaultQslInfo;
    return true;
}
