#include "app/PanelLeastHeight.h"

#include <QHeaderView>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>

namespace {

int ScrollBarRoom(const QAbstractScrollArea& view) {
    return view.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0
                                                                       : view.horizontalScrollBar()->sizeHint().height();
}

int HeaderRoom(const QHeaderView* header) {
    return header && !header->isHidden() ? header->sizeHint().height() : 0;
}

} // namespace

int ViewHeight(const QAbstractScrollArea& view, int lines) {
    const int frame = 2 * view.frameWidth();
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        return frame + HeaderRoom(table->horizontalHeader()) + ScrollBarRoom(view) +
               lines * table->verticalHeader()->defaultSectionSize();
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) {
        const int row = std::max(tree->fontMetrics().height() + 4, tree->sizeHintForRow(0));
        return frame + HeaderRoom(tree->header()) + ScrollBarRoom(view) + lines * row;
    }
    // Text wraps at the view's width unless it is told not to: only then does it scroll sideways.
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&view)) {
        const int sideways = text->lineWrapMode() == QPlainTextEdit::NoWrap ? ScrollBarRoom(view) : 0;
        return frame + 2 * int(text->document()->documentMargin()) + sideways +
               lines * text->fontMetrics().lineSpacing();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(&view)) {
        const int sideways = text->lineWrapMode() == QTextEdit::NoWrap ? ScrollBarRoom(view) : 0;
        return frame + 2 * int(text->document()->documentMargin()) + sideways +
               lines * text->fontMetrics().lineSpacing();
    }
    return -1;
}

int PanelLeastHeight(QWidget& panel) {
    for (QAbstractScrollArea* view : panel.findChildren<QAbstractScrollArea*>()) {
        const int oneLine = ViewHeight(*view, 1);
        if (oneLine > 0 && view->minimumHeight() != oneLine)
            view->setMinimumHeight(oneLine);
    }
    // A hidden page (another tab) keeps the sizes its layouts measured before its views got their
    // minimum, whenever that was: every part of the panel is measured afresh, so the panel has one
    // least height wherever and whenever it is asked.
    for (QWidget* widget : panel.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            widget->updateGeometry();
        if (widget->layout())
            widget->layout()->invalidate();
    }
    if (panel.layout())
        panel.layout()->invalidate();
    return panel.minimumSizeHint().height();
}
