#pragma once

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
// order, the latest selected; closing the window (Esc in any window of the
// program) brings the whole log back.
class GridQuickSearch : public QObject {
    Q_OBJECT
public:
    GridQuickSearch(LogGridView& grid, QWidget& mainWindow);

    // Runs once the window closed and the whole log is back (the main window
    // clears its entry there).
    std::function<void()> OnClosed;

    // The open window; null while none is open.
    TfmQuickSearch* Window() const { return window_; }

    void CharacterTyped(QChar character);
    void BackspaceTyped();
    // Shows the contacts whose base call begins with text.
    void Search(const QString& text);
    // Enter: the next row, unless its call does not hold the text.
    void NextMatch(const QString& text);

signals:
    void SearchFailed(const QString& error);

protected:
    // Esc anywhere in the program closes the open window, wherever the focus is.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    void WindowClosed();

    LogGridView& grid_;
    QWidget& mainWindow_;
    QPointer<TfmQuickSearch> window_;
};
