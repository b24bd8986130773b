/*
 * Finds the view for a pane and channel and draws, deletes or checks text there. When ViewOf finds
 * no view, the call does nothing and LineOpen answers false.
 */
#include "digimode/window/RxPanes.h"

#include "digimode/window/RxTextView.h"
#include "digimode/window/TfmMultiMode.h"

#include <QTextBlock>

// Tabs count from 0, rows from 1. MultiMode is a QPointer and turns null once its window is
// deleted.
RxTextView* RxPanes::ViewOf(Pane pane, int channel) const {
    if (pane == Pane::Tabs)
        return channel >= 0 && channel < int(Tabs.size()) ? Tabs.at(size_t(channel)) : nullptr;
    if (!MultiMode || channel < 1 || channel > TfmMultiMode::kRows)
        return nullptr;
    return &MultiMode->RxWindow(channel);
}

void RxPanes::InsertRxText(Pane pane, int channel, const QString& text, bool echo) {
    if (RxTextView* view = ViewOf(pane, channel))
        view->AppendText(text, echo ? TxColour : TextColour);
}

void RxPanes::RemoveLastRxChar(Pane pane, int channel) {
    if (RxTextView* view = ViewOf(pane, channel))
        view->RemoveLastChar();
}

bool RxPanes::LineOpen(Pane pane, int channel) const {
    const RxTextView* view = ViewOf(pane, channel);
    // After a line break the last block is empty, so the line counts as closed.
    return view && !view->document()->lastBlock().text().isEmpty();
}
