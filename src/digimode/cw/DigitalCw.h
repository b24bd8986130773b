#pragma once

#include "digimode/cw/CwSpeedControls.h"
#include "digimode/cw/DigitalCwKeying.h"

#include <QObject>
#include <QPointer>

#include <memory>

class CwTxText;
class DigitalWindowFrame;

// CW from the digital window in the rig mode CW: the speed group in the tool
// bar, and the keying of the TX window through the program's keyer once the
// transmit side hands its text over. Its owner ends it when the window
// closes; the controls stay with the window.
class DigitalCw : public QObject {
    Q_OBJECT
public:
    explicit DigitalCw(DigitalWindowFrame& window);
    ~DigitalCw() override;

    // Null without a keyer (the station module is absent).
    CwSpeedControls* Controls() { return controls_; }
    DigitalCwKeying* Keying() { return keying_.get(); }
    void SetTxText(CwTxText& tx);

    bool CwKeyerReady();
    void StartCwSending();
    bool IsTransmitting() const;
    // Status panel 8: the speed in the rig mode CW, empty otherwise.
    void ShowCwSpeed(bool rigModeCw);

private:
    bool ContestMode() const;
    bool RigModeCw() const;

    DigitalWindowFrame& window_;
    TCWtype* keyer_ = nullptr;
    // Owned by the window's tool bar; it outlives this object.
    QPointer<CwSpeedControls> controls_;
    std::unique_ptr<DigitalCwKeying> keying_;
};
