#pragma once

#include <QDialog>
#include <QPointer>

class QAbstractItemView;
class QHeaderView;
class QListWidget;
class QListWidgetItem;

// The column customising window of a grid: every column in its on-screen order
// with a check mark for shown; a change applies to the grid at once. Order and
// widths are changed on the grid's own header by dragging.
class GridColumnsDialog : public QDialog {
    Q_OBJECT
public:
    GridColumnsDialog(QHeaderView& header, QWidget* parent = nullptr);

    // Shows the grid's column customising window: `dialog` when it is
    // still open (read again from the header), otherwise a new one with the
    // caption, deleted when closed. Null for a view without a column header.
    static GridColumnsDialog* Open(QAbstractItemView& grid, QPointer<GridColumnsDialog>& dialog,
                                   const QString& caption = {});

    // Rebuilds the list from the header.
    void Reload();
    QListWidget& Columns() const { return *list_; }

private:
    void OnItemChanged(QListWidgetItem* item);

    QPointer<QHeaderView> header_;
    QListWidget* list_;
};
