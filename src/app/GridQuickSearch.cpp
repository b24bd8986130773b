#include "app/GridQuickSearch.h"

#include "logbook/grid/LogGridView.h"
#include "logbook/grid/TfmQuickSearch.h"

GridQuickSearch::GridQuickSearch(LogGridView& grid, QWidget& mainWindow)
    : QObject(&mainWindow), grid_(grid), mainWindow_(mainWindow) {
    connect(&grid, &LogGridView::QuickSearchTyped, this, &GridQuickSearch::CharacterTyped);
    connect(&grid, &LogGridView::QuickSearchBackspace, this, &GridQuickSearch::BackspaceTyped);
}

void GridQuickSearch::CharacterTyped(QChar character) {
    const bool opened = !window_;
    if (opened) {
        window_ = new TfmQuickSearch(&mainWindow_);
        window_->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    window_->AppendCharacter(character);
    if (window_->isHidden())
        window_->show();
    // Placed once shown, when the window has its final size.
    if (opened)
        Place();
    // The grid keeps the keyboard, so the next characters reach the search too.
    grid_.setFocus();
}

void GridQuickSearch::BackspaceTyped() {
    if (window_)
        window_->RemoveLastCharacter();
}

void GridQuickSearch::Place() {
    const QRect frame = mainWindow_.frameGeometry();
    const int top = grid_.mapToGlobal(QPoint(0, 0)).y() + 20;
    window_->move(frame.right() + 1 - window_->frameGeometry().width() - 10, top);
}
