#include "app/GridQuickSearch.h"

#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/grid/TfmQuickSearch.h"

#include <QApplication>
#include <QKeyEvent>

GridQuickSearch::GridQuickSearch(LogGridView& grid, QWidget& mainWindow)
    : QObject(&mainWindow), grid_(grid), mainWindow_(mainWindow), view_(grid) {
    connect(&view_, &QuickSearchView::Failed, this, &GridQuickSearch::SearchFailed);
    connect(&grid, &LogGridView::QuickSearchTyped, this, &GridQuickSearch::CharacterTyped);
    connect(&grid, &LogGridView::QuickSearchBackspace, this, &GridQuickSearch::BackspaceTyped);
}

void GridQuickSearch::CharacterTyped(QChar character) {
    const bool opened = !window_;
    if (opened) {
        window_ = new TfmQuickSearch(&mainWindow_);
        window_->setAttribute(Qt::WA_ShowWithoutActivating);
        connect(window_, &TfmQuickSearch::SearchRequested, this, &GridQuickSearch::Search);
        connect(window_, &TfmQuickSearch::NextMatchRequested, this, &GridQuickSearch::NextMatch);
        connect(window_, &TfmQuickSearch::Closed, this, &GridQuickSearch::WindowClosed);
        // Installed after the window's shortcut keys, so it sees a key first.
        qApp->installEventFilter(this);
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

void GridQuickSearch::Search(const QString& text) {
    LogGridModel* model = grid_.LogModel();
    if (!model || !model->IsOpen())
        return;
    // A temporary view: closing the search re-opens the whole log.
    view_.Show(text);
}

void GridQuickSearch::NextMatch(const QString& text) {
    LogGridModel* model = grid_.LogModel();
    if (!model)
        return;
    const int row = grid_.currentIndex().row();
    if (row < 0 || row + 1 >= model->rowCount())
        return;
    const int callColumn = model->ColumnOf(QStringLiteral("CallSign"));
    const QString call = model->index(row + 1, std::max(callColumn, 0)).data().toString();
    if (callColumn >= 0 && !call.contains(text, Qt::CaseInsensitive))
        return;
    grid_.GoToKey(model->KeyAt(row + 1));
}

bool GridQuickSearch::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !window_ || !window_->isVisible())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    // The window's own edit closes it on Esc itself; claiming the override keeps
    // the main window's Esc shortcut from taking the key first.
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == window_) {
        if (type != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        event->accept();
        return true;
    }
    // Accepted, the override keeps the key from every shortcut; the press then closes the search.
    event->accept();
    if (type == QEvent::KeyPress)
        window_->close();
    return true;
}

void GridQuickSearch::WindowClosed() {
    qApp->removeEventFilter(this);
    view_.Cancel();
    grid_.ReopenLogTable();
    if (OnClosed)
        OnClosed();
}

void GridQuickSearch::Place() {
    const QRect frame = mainWindow_.frameGeometry();
    const int top = grid_.mapToGlobal(QPoint(0, 0)).y() + 20;
    window_->move(frame.right() + 1 - window_->frameGeometry().width() - 10, top);
}
