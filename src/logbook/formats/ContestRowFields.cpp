#include "logbook/formats/ContestRowFields.h"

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
