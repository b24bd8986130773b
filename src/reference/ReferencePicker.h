#pragma once

#include "reference/ReferenceTableFile.h"

#include <QDialog>

class QLineEdit;
class QSortFilterProxyModel;
class QTableView;
class ReferenceTableModel;

// A modal, read-only list of the country or the subdivision table with a
// prefix search box. The caller positions it, shows it and, on OK, reads the
// chosen row (a row of the table file).
class ReferencePicker : public QDialog {
    Q_OBJECT
public:
    ReferencePicker(ReferenceTableFile& table, QWidget* parent = nullptr);

    // The row the grid stands on; -1 when none.
    int ChosenRow() const;
    void SetCurrentRow(int row);

    QTableView* Grid = nullptr;
    QLineEdit* SearchBox = nullptr; // fARRLPrefix or fPrefix

public slots:
    // Moves to the first row whose key column starts with the text; stays put when none does.
    void SearchChanged(const QString& text);

private:
    ReferenceTableFile& table_;
    ReferenceTableModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QString keyColumn_;
};

// The country picker "ARRLlist".
class TfmARRLlist final : public ReferencePicker {
    Q_OBJECT
public:
    explicit TfmARRLlist(ReferenceTableFile& countries, QWidget* parent = nullptr)
        : ReferencePicker(countries, parent) {}
};

// The subdivision picker "Province".
class TfmProvince final : public ReferencePicker {
    Q_OBJECT
public:
    explicit TfmProvince(ReferenceTableFile& provinces, QWidget* parent = nullptr)
        : ReferencePicker(provinces, parent) {}
};
