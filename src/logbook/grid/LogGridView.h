#pragma once

#include "widgets/OwnLayoutView.h"

#include <QTableView>

class LogGridModel;

// The log grid: a table view over a LogGridModel with the grid's keys and
// mouse. Whole rows are selected, several at a time; a header click re-sorts
// and keeps the focused contact; columns can be moved and sized. Typing a call
// goes to the quick search, never to a search through every row of the view.
class LogGridView : public QTableView, public OwnLayoutView {
    Q_OBJECT
public:
    explicit LogGridView(QWidget* parent = nullptr);

    // Shows the model and hides the columns that start hidden.
    void SetLogModel(LogGridModel* model);
    LogGridModel* LogModel() const { return model_; }

    void GoFirst();
    // Goes to the last row and selects it.
    void GoLast();
    // Focuses and selects the contact with this UnUsedIndex; false when it is not shown.
    bool GoToKey(qint64 key);
    qint64 CurrentKey() const;
    // UnUsedIndex of every selected row, in row order.
    QList<qint64> SelectedKeys() const;

    // Re-sorts by the column and keeps the focused contact.
    void SortByColumn(int column);
    // Back from a temporary view to the full log, on the same contact when it is there.
    void ReopenLogTable();

    // The header's state (order, widths, hidden columns) for the settings store.
    QByteArray SaveLayout() const override;
    bool RestoreLayout(const QByteArray& layout) override;

    // Characters that start or continue a quick search: '/', digits, Latin
    // letters and the Cyrillic letters А to я (Ё and ё not among them).
    static bool StartsQuickSearch(QChar character);

signals:
    void CurrentKeyChanged(qint64 key, int row);
    void DeleteRequested();
    void EditRequested();
    void QuickSearchTyped(QChar character);
    void QuickSearchBackspace();
    void SortFailed(const QString& error);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void GoToRow(int row);
    void ShowSortIndicator();
    void OnCurrentChanged(const QModelIndex& current);
    void RowCountChanged(int oldCount, int newCount);

    LogGridModel* model_ = nullptr;
    // Rows are being added below the last one.
    bool appending_ = false;
};
