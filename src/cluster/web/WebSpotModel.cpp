#include "cluster/web/WebSpotModel.h"

#include "cluster/spots/TelnetSpotModel.h"

#include <algorithm>
#include <numeric>
#include <vector>

void WebSpotModel::SetSpots(QList<WebSpot> spots, QList<SpotFacts> facts) {
    beginResetModel();
    spots_ = std::move(spots);
    facts_ = std::move(facts);
    endResetModel();
}

const SpotFacts* WebSpotModel::FactsOf(int row) const {
    return row >= 0 && row < facts_.size() ? &facts_[row] : nullptr;
}

int WebSpotModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(spots_.size());
}

int WebSpotModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WebSpotModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= spots_.size())
        return {};
    const WebSpot& spot = spots_[index.row()];
    if (role == Qt::TextAlignmentRole && index.column() == ColFreq)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    const SpotFacts* facts = FactsOf(index.row());
    switch (role) {
    case TelnetSpotModel::StatusRole:
        return facts ? facts->DXCC : -1;
    case TelnetSpotModel::HintRole:
        return facts ? facts->Hint : QString();
    case TelnetSpotModel::QslRole:
        return facts ? facts->QSL : QString();
    case TelnetSpotModel::NeedToWorkRole:
        return facts ? facts->NeedToWork : 0;
    case TelnetSpotModel::FreqRole:
        return spot.Freq.trimmed().toDouble();
    case TelnetSpotModel::BandRole:
        return facts ? facts->Bandname : QString();
    default:
        break;
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColDx:
        return spot.DX.trimmed();
    case ColSpotter:
        return spot.de.trimmed();
    case ColFreq:
        return spot.Freq.trimmed();
    case ColUtc:
        return spot.UTC;
    case ColComments:
        return spot.info.trimmed();
    case ColDate:
        return spot.Date.trimmed();
    case ColDXCC:
        return facts ? TelnetSpotModel::StatusMark(facts->DXCC) : QString();
    default:
        return {};
    }
}

QVariant WebSpotModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const titles[ColumnCount] = {"DX", "Spotter", "Freq", "UTC", "Comments", "Date", "*"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}

void WebSpotModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    std::vector<int> rows(spots_.size());
    std::iota(rows.begin(), rows.end(), 0);
    std::vector<QString> keys;
    keys.reserve(rows.size());
    for (const int row : rows)
        keys.push_back(data(index(row, column)).toString());
    const auto less = [&keys](int a, int b) {
        bool numberA = false;
        bool numberB = false;
        const double valueA = keys[a].toDouble(&numberA);
        const double valueB = keys[b].toDouble(&numberB);
        if (numberA && numberB)
            return valueA < valueB;
        return keys[a].compare(keys[b], Qt::CaseInsensitive) < 0;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
    });
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<WebSpot> spots;
    QList<SpotFacts> facts;
    for (const int row : rows) {
        spots.append(spots_[row]);
        if (row < facts_.size())
            facts.append(facts_[row]);
    }
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& old : before) {
        const int moved = int(std::find(rows.begin(), rows.end(), old.row()) - rows.begin());
        after.append(index(moved, old.column()));
    }
    spots_ = std::move(spots);
    if (facts.size() == spots_.size())
        facts_ = std::move(facts);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
