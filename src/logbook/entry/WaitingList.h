#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The calls heard in a pile-up and noted for later, one per row; a blank row
// is a free slot. The selected row is the call being worked. The window over
// it decides when it is shown; this list only keeps the order.
class WaitingList : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QStringList& Members() const { return members_; }
    // -1 while no row is selected.
    int Selected() const { return selected_; }
    QString SelectedMember() const;
    void Select(int row);
    // Moves the selection by step rows, staying inside the list.
    void Move(int step);
    void SelectLast() { Select(int(members_.size()) - 1); }

    // Queues a call: into the selected row when it is a free slot, else into
    // the first free slot, else at the end; a queue begun without a selection
    // gets a free slot after the call. The last row is selected afterwards.
    void AddMember(const QString& call);
    // Drops the selected row and every free slot; the first remaining row is
    // selected and returned, empty when none is left.
    QString NextMember();
    // The selected row follows the call field: a call typed into a free slot,
    // a correction, or a free slot again when the field is emptied.
    void UpdateCurrentMember(const QString& call);
    void Clear();

signals:
    void SelectionChanged(int row);

private:
    void SetRow(int row, const QString& call);
    void RemoveRow(int row);
    void Append(const QString& call);

    QStringList members_;
    int selected_ = -1;
};
