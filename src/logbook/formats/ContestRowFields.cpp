#include "logbook/formats/ContestRowFields.h"

#include "core/QsoRecord.h"
#include "data/log/QsoRowView.h"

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
