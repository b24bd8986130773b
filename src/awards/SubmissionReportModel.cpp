#include "awards/SubmissionReportModel.h"

#include "core/FrequencyConversion.h"

#include <QColor>
#include <QFont>

namespace {

const char* const kReportTitles[] = {"Nr",      "Saved",   "Key",     "Info",   "Callsign", "Date",     "Time",
                               "Band",    "Mode",    "QSL",     "QSLSent", "eQSLcc",  "LoTWRec",  "ShortNote",
                               "Log name", "Name",   "QTH"};
constexpr int kReportColumns = int(std::size(kReportTitles));

QString Flag(bool on) {
    return on ? QStringLiteral("Yes") : QString();
}

// A text that names no band ("0") shows as it was stored.
QString BandText(const QString& band) {
    const QString mhz = FrequencyToDigiBand(band);
    return mhz.isEmpty() || mhz == QLatin1String("0") ? band : mhz;
}

} // namespace

void SubmissionReportModel::SetRows(QList<SubmissionRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void SubmissionReportModel::RowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, kReportColumns - 1));
}

void SubmissionReportModel::RemoveRow(int row) {
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
}

int SubmissionReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int SubmissionReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kReportColumns;
}

QVariant SubmissionReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kReportColumns)
        return QString::fromLatin1(kReportTitles[section]);
    return {};
}

QVariant SubmissionReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const SubmissionRow& row = rows_[index.row()];
    const std::optional<SubmissionQso>& qso = row.Qso;
    if (role == Qt::BackgroundRole && qso && !row.Saved)
        return QColor(0, 255, 0);
    if (role == Qt::FontRole && qso && !qso->ValidDX) {
        QFont font;
        font.setStrikeOut(true);
        return font;
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0:
        return row.Nr;
    case 1:
        return row.Saved ? QStringLiteral("Saved") : QStringLiteral("Not Saved");
    case 2:
        return row.AwdVal;
    case 3:
        return row.AwdStr;
    default:
        break;
    }
    if (!qso)
        return {};
    switch (index.column()) {
    case 4:
        return qso->CallSign;
    case 5:
        return qso->QSODate;
    case 6:
        return qso->QSOTime;
    case 7:
        return BandText(qso->QSOBand);
    case 8:
        return qso->QSOMode;
    case 9:
        return Flag(qso->QSLRec);
    case 10:
        return Flag(qso->QSLSent);
    case 11:
        return Flag(qso->QSLReceQSLcc);
    case 12:
        return Flag(qso->LoTWRec);
    case 13:
        return qso->ShortNote;
    case 14:
        return qso->LogName;
    case 15:
        return qso->OMName;
    case 16:
        return qso->OMQTH;
    default:
        return {};
    }
}
