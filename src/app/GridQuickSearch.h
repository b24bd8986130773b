#pragma once

#include "logbook/grid/TfmQuickSearch.h"

#include <QObject>
#include <QPointer>

class LogGridView;
class QWidget;

// The log grid's typing: a call character opens the quick-search window with
// it (20 pixels below the grid's top, 10 pixels inside the main window's right
// edge) or adds it to the open window's text, and Backspace takes the last
// one away. The grid itself goes to its last row and keeps the focus.
class GridQuickSearch : public QObject {
    Q_OBJECT
public:
    GridQuickSearch(LogGridView& grid, QWidget& mainWindow);

    // The open window; null while none is open.
    TfmQuickSearch* Window() const { return window_; }

    void CharacterTyped(QChar character);
    void BackspaceTyped();

private:
    void Place();

    LogGridView& grid_;
    QWidget& mainWindow_;
    QPointer<TfmQuickSearch> window_;
};
