/*
 * Shows a grid's columns as a check list and hides or shows a header section when its mark
 * changes. Reload fills the list from the header, and OnItemChanged carries a change back to it.
 * The header is held by a QPointer, so the dialog does nothing once the grid is gone.
 */
#include "widgets/GridColumnsDialog.h"

#include "widgets/FormTranslator.h"
#include "widgets/GridViewHeader.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QListWidget>
#include <QVBoxLayout>

GridColumnsDialog::GridColumnsDialog(QHeaderView& header, QWidget* parent)
    : QDialog(parent), header_(&header), list_(new QListWidget(this)) {
    setWindowTitle(FormTranslator::ProgramText(QStringLiteral("Columns Customizing")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    connect(list_, &QListWidget::itemChanged, this, &GridColumnsDialog::OnItemChanged);
    Reload();
}

GridColumnsDialog* GridColumnsDialog::Open(QAbstractItemView& grid, QPointer<GridColumnsDialog>& dialog,
                                           const QString& caption) {
    QHeaderView* header = GridViewHeader::Of(&grid);
    if (!header)
        return nullptr;
    // The dialog deletes itself on closing, which clears the caller's pointer, so the next call
    // builds a new one.
    if (!dialog) {
        dialog = new GridColumnsDialog(*header, grid.window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        if (!caption.isEmpty())
            dialog->setWindowTitle(caption);
    } else {
        dialog->Reload();
    }
    dialog->show();
    dialog->raise();
    return dialog;
}

void GridColumnsDialog::Reload() {
    // Filling the list would otherwise emit itemChanged and write the marks back to the header.
    const QSignalBlocker blocker(list_);
    list_->clear();
    if (!header_ || !header_->model())
        return;
    for (int visual = 0; visual < header_->count(); ++visual) {
        const int logical = header_->logicalIndex(visual);
        const QString title = header_->model()->headerData(logical, header_->orientation()).toString();
        // An untitled column is listed by its number counted from 1.
        auto* item = new QListWidgetItem(title.isEmpty() ? QString::number(logical + 1) : title, list_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(header_->isSectionHidden(logical) ? Qt::Unchecked : Qt::Checked);
        // List rows follow the visual order, so the item carries the logical index that
        // setSectionHidden needs.
        item->setData(Qt::UserRole, logical);
    }
}

void GridColumnsDialog::OnItemChanged(QListWidgetItem* item) {
    if (!header_ || !item)
        return;
    const int logical = item->data(Qt::UserRole).toInt();
    header_->setSectionHidden(logical, item->checkState() != Qt::Checked);
}
