#pragma once

#include "awards/AwardSubmission.h"

#include <QAbstractTableModel>

// The rows of the award submission for its grid: a row with a contact that is
// not fixed yet is green, a contact that does not count for DXCC struck out.
class SubmissionReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(QList<SubmissionRow> rows);
    QList<SubmissionRow>& Rows() { return rows_; }
    const QList<SubmissionRow>& Rows() const { return rows_; }
    void RowChanged(int row);
    void RemoveRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<SubmissionRow> rows_;
};
