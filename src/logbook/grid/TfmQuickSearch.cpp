#include "logbook/grid/TfmQuickSearch.h"

#include "core/EntryTextHelpers.h"
#include "widgets/EventFilterRemoval.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfmQuickSearch::TfmQuickSearch(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), eQuickSearch(this) {
    setObjectName(QStringLiteral("TfmQuickSearch"));
    setWindowTitle(QStringLiteral("Quick search"));
    setAttribute(Qt::WA_DeleteOnClose);
    eQuickSearch.setObjectName(QStringLiteral("eQuickSearch"));
    eQuickSearch.installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(&eQuickSearch);
    resize(180, sizeHint().height());
    QuickSearchTimer.setSingleShot(true);
    QuickSearchTimer.setInterval(50);
    connect(&QuickSearchTimer, &QTimer::timeout, this, &TfmQuickSearch::QuickSearchTimerTimer);
    connect(&eQuickSearch, &QLineEdit::textChanged, this, &TfmQuickSearch::eQuickSearchChange);
}

TfmQuickSearch::~TfmQuickSearch() {
    RemoveEventFilters(*this);
}

void TfmQuickSearch::AppendCharacter(QChar character) {
    eQuickSearch.setText(eQuickSearch.text() + character);
    eQuickSearch.end(false);
}

void TfmQuickSearch::RemoveLastCharacter() {
    QString text = eQuickSearch.text();
    text.chop(1);
    eQuickSearch.setText(text);
}

void TfmQuickSearch::eQuickSearchChange() {
    // Base calls are searched as typed on the Latin keys; the Russian-layout
    // "." is the "/" key.
    const EditedText fixed = FixRussianLayoutDxButtonEdit(eQuickSearch.text(), eQuickSearch.cursorPosition());
    if (fixed.Text != eQuickSearch.text()) {
        const QSignalBlocker blocker(eQuickSearch);
        eQuickSearch.setText(fixed.Text);
        eQuickSearch.setCursorPosition(fixed.Cursor);
    }
    emit SearchTextChanged(eQuickSearch.text());
    QuickSearchTimer.start();
}

void TfmQuickSearch::QuickSearchTimerTimer() {
    QuickSearchTimer.stop();
    emit SearchRequested(eQuickSearch.text().trimmed());
}

bool TfmQuickSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &eQuickSearch && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit NextMatchRequested(eQuickSearch.text().trimmed());
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfmQuickSearch::closeEvent(QCloseEvent* event) {
    QuickSearchTimer.stop();
    emit Closed();
    QWidget::closeEvent(event);
}
