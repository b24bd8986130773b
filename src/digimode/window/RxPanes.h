#pragma once

#include "digimode/window/RxTextTarget.h"

#include <QColor>
#include <QPointer>

#include <array>

class RxTextView;
class TfmMultiMode;

// The receive windows the router writes into: the nine tab windows and, while
// it exists, the twelve-channel window's rows. Received text is drawn in the
// grid font colour, transmitted echo in the transmit colour.
class RxPanes : public RxTextTarget {
public:
    std::array<RxTextView*, 9> Tabs{};
    QPointer<TfmMultiMode> MultiMode;
    QColor TextColour = Qt::black;
    QColor TxColour = Qt::red;

    void InsertRxText(Pane pane, int channel, const QString& text, bool echo) override;
    void RemoveLastRxChar(Pane pane, int channel) override;
    bool LineOpen(Pane pane, int channel) const override;

private:
    RxTextView* ViewOf(Pane pane, int channel) const;
};
