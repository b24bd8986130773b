#include "logbook/formats/ContestRowFields.h"

#include "core/EntryTextHelpers.h"
#include "core/QsoRecord.h"
#include "data/log/QsoRowView.h"

#include <QDate>

void ReadContestRowFields(const QsoRowView& row, QsoRecord& qso) {
    const auto text = [&row](QString QsoRecord::*field) { return QString::fromUtf8(row.Utf8(field)); };
    qso.CallSign = text(&QsoRecord::CallSign);
    qso.QSODate = row.Date(&QsoRecord::QSODate);
    qso.QSOTime = text(&QsoRecord::QSOTime);
    qso.QSOBand = text(&QsoRecord::QSOBand);
    qso.DigiBand = row.Real(&QsoRecord::DigiBand);
    qso.QSOMode = text(&QsoRecord::QSOMode);
    qso.QSOReportSent = text(&QsoRecord::QSOReportSent);
    qso.QSOReportRecived = text(&QsoRecord::QSOReportRecived);
    qso.ShortNote = text(&QsoRecord::ShortNote);
}

QString ContestDate(const QDate& date, bool shortYear) {
    if (!date.isValid() || date.year() < 0 || date.year() > 9999)
        return {};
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
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return std::nullopt;
        ascii += c;
    }
    return ascii;
}
