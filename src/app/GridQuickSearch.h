#pragma once

#include "logbook/grid/QuickSearchView.h"
#include "logbook/grid/TfmQuickSearch.h"

#include <QObject>
#include <QPointer>
#include <functional>

class LogGridView;
class QWidget;

// The log grid's typing: a call character opens the quick-search window with
// it (20 pixels below the grid's top, 10 pixels inside the main window's right
// edge) or adds it to the open window's text, and Backspace takes the last
// one away. The grid itself goes to its last row and keeps the focus. Each
// search shows the contacts whose base call begins with the text, in date
// order, the latest selected (the latest screenful at once, the rest after:
// QuickSearchView); closing the window brings the whole log back.
// While the window is open, Esc in any other window of the program closes it,
// before the main window's own Esc shortcut could take the key.
class GridQuickSearch : public QObject {
    Q_OBJECT
public:
    GridQuickSearch(LogGridView& grid, QWidget& mainWindow);

    // Runs once the window closed and the whole log is back (the main window
    // clears its entry there).
    std::function<void()> OnClosed;

    // The open window; null while none is open.
    TfmQuickSearch* Window() const { return window_; }
    QuickSearchView& View() { return view_; }

    void CharacterTyped(QChar character);
    void BackspaceTyped();
    // Shows the contacts whose base call begins with text.
    void Search(const QString& text);
    // Enter: the next row, unless its call does not hold the text.
    void NextMatch(const QString& text);

signals:
    void SearchFailed(const QString& error);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    void WindowClosed();

    LogGridView& grid_;
    QWidget& mainWindow_;
    QPointer<TfmQuickSearch> window_;
    QuickSearchView view_;
};
