/*
 * Keeps the queue of calls and its selected row as a list model. AddMember, NextMember and
 * UpdateCurrentMember change the rows through Append, SetRow and RemoveRow, which tell the views.
 * The selection is changed in Select alone, so SelectionChanged is sent once per real change.
 */
#include "logbook/entry/WaitingList.h"

#include <algorithm>

int WaitingList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(members_.size());
}

QVariant WaitingList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= members_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return members_[index.row()];
    return {};
}

QString WaitingList::SelectedMember() const {
    return selected_ >= 0 ? members_[selected_] : QString();
}

void WaitingList::Select(int row) {
    // A row outside the list means no selection.
    const int chosen = row >= 0 && row < members_.size() ? row : -1;
    if (chosen == selected_)
        return;
    selected_ = chosen;
    emit SelectionChanged(selected_);
}

void WaitingList::Move(int step) {
    if (members_.isEmpty())
        return;
    // Without a selection the start lies just outside the list: in three rows, step 1 goes from -1
    // to row 0 and step -1 from 3 to row 2.
    const int from = selected_ < 0 ? (step > 0 ? -1 : int(members_.size())) : selected_;
    Select(std::clamp(from + step, 0, int(members_.size()) - 1));
}

void WaitingList::AddMember(const QString& call) {
    if (call.trimmed().isEmpty())
        return;
    // Adding A to an empty list gives A and a blank row, which is selected; adding B next fills
    // that blank.
    if (selected_ < 0) {
        Append(call);
        Append(QString());
    } else if (members_[selected_].trimmed().isEmpty()) {
        SetRow(selected_, call);
    } else {
        const auto blank = std::find_if(members_.cbegin(), members_.cend(),
                                        [](const QString& member) { return member.trimmed().isEmpty(); });
        if (blank == members_.cend())
            Append(call);
        else
            SetRow(int(blank - members_.cbegin()), call);
    }
    SelectLast();
}

QString WaitingList::NextMember() {
    if (selected_ >= 0)
        RemoveRow(selected_);
    // From the end, so a removal does not shift rows still to be tested.
    for (int row = int(members_.size()) - 1; row >= 0; --row) {
        if (members_[row].trimmed().isEmpty())
            RemoveRow(row);
    }
    if (members_.isEmpty()) {
        Clear();
        return {};
    }
    // The selection is already -1 here, so this emits even when the old row 0 was just dropped.
    Select(0);
    return members_.first();
}

void WaitingList::UpdateCurrentMember(const QString& call) {
    if (selected_ >= 0 && members_[selected_] != call)
        SetRow(selected_, call);
}

void WaitingList::Clear() {
    beginResetModel();
    members_.clear();
    endResetModel();
    Select(-1);
}

void WaitingList::SetRow(int row, const QString& call) {
    members_[row] = call;
    emit dataChanged(index(row), index(row));
}

void WaitingList::RemoveRow(int row) {
    beginRemoveRows({}, row, row);
    members_.removeAt(row);
    endRemoveRows();
    // The selection stays on its call: with row 3 selected, removing row 1 makes it 2.
    if (selected_ == row)
        Select(-1);
    else if (selected_ > row)
        Select(selected_ - 1);
}

void WaitingList::Append(const QString& call) {
    const int row = int(members_.size());
    beginInsertRows({}, row, row);
    members_.append(call);
    endInsertRows();
}
