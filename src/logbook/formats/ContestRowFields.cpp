/*
 * Moves the contest columns from stored rows into records, directly or by way of a byte buffer,
 * and writes and checks the text of report lines. ContestRowBytes appends each row's texts to one
 * buffer in Add and cuts them apart again in Records. Both ways use the same column list, so their
 * order and content agree. The functions after them format dates and test or convert text to
 * printable ASCII.
 */
#include "logbook/formats/ContestRowFields.h"

#include "core/EntryTextHelpers.h"
#include "core/QsoRecord.h"
#include "data/log/QsoRowView.h"

#include <QDate>

namespace {

// The text columns the reports write, in the order ContestRowBytes keeps them.
const std::array<QString QsoRecord::*, 7> kContestTexts = {
    &QsoRecord::CallSign,      &QsoRecord::QSOTime,          &QsoRecord::QSOBand,  &QsoRecord::QSOMode,
    &QsoRecord::QSOReportSent, &QsoRecord::QSOReportRecived, &QsoRecord::ShortNote};

} // namespace

void ReadContestRowFields(const QsoRowView& row, QsoRecord& qso) {
    for (QString QsoRecord::*field : kContestTexts)
        qso.*field = QString::fromUtf8(row.Utf8(field));
    qso.QSODate = row.Date(&QsoRecord::QSODate);
    qso.DigiBand = row.Real(&QsoRecord::DigiBand);
}

ContestRowBytes::ContestRowBytes(std::size_t rows) {
    // Row has one end offset per text column, so the list and kTexts must change together.
    static_assert(kTexts == std::tuple_size_v<decltype(kContestTexts)>);
    rows_.reserve(rows);
    // An estimate of 64 bytes a row, 262144 for 4096 rows; longer texts just make the buffer grow.
    text_.reserve(qsizetype(rows) * 64);
}

void ContestRowBytes::Add(const QsoRowView& row) {
    Row kept;
    kept.Day = row.Date(&QsoRecord::QSODate).toJulianDay();
    kept.DigiBand = row.Real(&QsoRecord::DigiBand);
    for (std::size_t i = 0; i < kTexts; ++i) {
        text_.append(row.Utf8(kContestTexts[i]));
        // An offset into the whole buffer and not a length: texts of 5 and 4 bytes in the first
        // row end at 5 and 9, and the second row goes on from 9.
        kept.Ends[i] = text_.size();
    }
    rows_.push_back(kept);
}

std::vector<QsoRecord> ContestRowBytes::Records() const {
    std::vector<QsoRecord> records(rows_.size());
    const QByteArrayView text(text_);
    // Runs on across the rows, since each text begins where the one before it ended.
    qsizetype start = 0;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const Row& kept = rows_[r];
        QsoRecord& qso = records[r];
        for (std::size_t i = 0; i < kTexts; ++i) {
            const QByteArrayView value = text.sliced(start, kept.Ends[i] - start);
            // An empty column reads as ReadContestRowFields reads it: no text.
            qso.*kContestTexts[i] = value.isEmpty() ? QString() : QString::fromUtf8(value);
            start = kept.Ends[i];
        }
        // An invalid date has a day number outside QDate's range and so comes back invalid.
        qso.QSODate = QDate::fromJulianDay(kept.Day);
        qso.DigiBand = kept.DigiBand;
    }
    return records;
}

QString ContestDate(const QDate& date, bool shortYear) {
    // Four places are written for a year, so years beyond them give no text.
    if (!date.isValid() || date.year() < 0 || date.year() > 9999)
        return {};
    // Writes count decimal places from the highest down, leading zeros included: 7 in two places
    // is "07".
    const auto digits = [](QString& text, int value, int count) {
        for (int place = count - 1; place >= 0; --place) {
            int divisor = 1;
            for (int i = 0; i < place; ++i)
                divisor *= 10;
            text += QLatin1Char(char('0' + value / divisor % 10));
        }
    };
    QString text;
    text.reserve(10);
    // 7 March 2024 becomes "2024-03-07", or "240307" with the short year.
    digits(text, shortYear ? date.year() % 100 : date.year(), shortYear ? 2 : 4);
    if (!shortYear)
        text += QLatin1Char('-');
    digits(text, date.month(), 2);
    if (!shortYear)
        text += QLatin1Char('-');
    digits(text, date.day(), 2);
    return text;
}

bool IsPrintableAscii(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

QString CharacterFault(const QString& value) {
    for (const QChar c : value) {
        const char16_t code = c.unicode();
        if (code >= 0x20 && code <= 0x7E)
            continue;
        // Tab and line breaks are themselves below 0x20, so they are tested before the general
        // control characters. The first offending character decides the answer.
        const QString what = code == u'\t'                    ? QStringLiteral("a tab")
                             : code == u'\r' || code == u'\n' ? QStringLiteral("a line break")
                             : code < 0x20 || code == 0x7F    ? QStringLiteral("a control character")
                                                              : QStringLiteral("a character outside ASCII");
        return what + QStringLiteral(" in \"%1\"").arg(value);
    }
    return {};
}

std::optional<QString> AsciiTransliteration(const QString& text) {
    if (IsPrintableAscii(text))
        return text;
    // Decomposed, an accented letter is its base letter and marks that are dropped.
    const QString decomposed = TransliterateCyrillic(text).normalized(QString::NormalizationForm_KD);
    QString ascii;
    ascii.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // "é" has become "e" and a dropped mark by now, while "ø" has no decomposition and ends
        // the attempt.
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return std::nullopt;
        ascii += c;
    }
    return ascii;
}
