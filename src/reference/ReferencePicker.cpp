/*
 * Lets the user pick one row of the country or province table in a modal dialog, by browsing a
 * sortable grid or typing the start of a prefix. The table's kind decides the titles, object names
 * and key column. Rows pass from the table model through a sorting proxy to the grid, so positions
 * on screen differ from table rows once a column is sorted. ChosenRow and SetCurrentRow speak in
 * table rows and translate at the proxy.
 */
#include "reference/ReferencePicker.h"

#include "reference/ReferenceTableModel.h"
#include "reference/UpperCaseValidator.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

ReferencePicker::ReferencePicker(ReferenceTableFile& table, QWidget* parent)
    : QDialog(parent), table_(table) {
    const bool countries = table.Kind() == ReferenceTableKind::Country;
    setObjectName(countries ? QStringLiteral("fmARRLlist") : QStringLiteral("fmProvince"));
    setWindowTitle(countries ? QStringLiteral("ARRLlist") : QStringLiteral("Province"));
    setModal(true);
    // The column the search box looks in and the one made current when a row is selected.
    keyColumn_ = countries ? QStringLiteral("ARRLPrefix") : QStringLiteral("Prefix");

    model_ = new ReferenceTableModel(table, ReferenceTableModel::GridColumns(table.Kind()), this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    Grid = new QTableView(this);
    Grid->setObjectName(countries ? QStringLiteral("CountryGrid") : QStringLiteral("AdministrativeGrid"));
    Grid->setModel(sorted_);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSortingEnabled(true);
    // Enabling sorting sorts the grid at once by the header's current column; column -1 brings
    // back the table's own order until the user clicks a header.
    Grid->sortByColumn(-1, Qt::AscendingOrder);
    Grid->verticalHeader()->hide();
    // Hidden columns stay in the model, so column numbers are the same in the model and the grid.
    for (int c = 0; c < model_->Columns().size(); ++c)
        Grid->setColumnHidden(c, model_->Columns()[c].Hidden);

    SearchBox = new QLineEdit(this);
    SearchBox->setObjectName(countries ? QStringLiteral("fARRLPrefix") : QStringLiteral("fPrefix"));
    SearchBox->setValidator(new UpperCaseValidator(SearchBox));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid, 1);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Find"), this));
    search->addWidget(SearchBox, 1);
    layout->addLayout(search);
    layout->addWidget(buttons);
    resize(760, 480);

    connect(SearchBox, &QLineEdit::textChanged, this, &ReferencePicker::SearchChanged);
    connect(Grid, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int ReferencePicker::ChosenRow() const {
    const QModelIndex current = Grid->currentIndex();
    // Gives -1 when no row is current, so callers must check before using it as an index.
    return current.isValid() ? sorted_->mapToSource(current).row() : -1;
}

void ReferencePicker::SetCurrentRow(int row) {
    if (row < 0 || row >= model_->rowCount())
        return;
    const QModelIndex index = sorted_->mapFromSource(model_->index(row, model_->ColumnOf(keyColumn_)));
    Grid->setCurrentIndex(index);
    Grid->scrollTo(index);
}

void ReferencePicker::SearchChanged(const QString& text) {
    // A negative row is ignored by SetCurrentRow, so the previous selection then stays in place.
    SetCurrentRow(model_->FindFirstStartingWith(keyColumn_, text));
}
