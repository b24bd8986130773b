#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class CwTxText;
class TCWtype;

// Sends the TX window in Morse through the program's keyer while the digital
// window works the rig mode CW. A character goes to the keyer only after it
// reports the one before as sent, so the operator can type ahead and take back
// what is not yet sent. Sending goes through the text wherever the caret
// stands and ends at its end or at "(RX&C)"; every end releases the key and
// PTT, so the transmitter is never left keyed waiting for text.
class DigitalCwKeying : public QObject {
    Q_OBJECT
public:
    static constexpr int PollMs = 11;

    DigitalCwKeying(TCWtype& keyer, CwTxText& tx, QObject* parent = nullptr);
    // Whatever is keyed ends with this object.
    ~DigitalCwKeying() override;

    // --- Plugged in by the window ---------------------------------------------
    std::function<bool()> ContestMode;
    // The outside CW keyboard program is chosen instead of the own keyer.
    std::function<bool()> UseCwType;
    // The stored "Sound" choice for the keyer's sidetone.
    std::function<bool()> SoundOn;
    // The key line (the PTT setup's key) while tuning.
    std::function<void(bool)> KeyLine;

    QTimer SendCharTimer;

    // The keyer can send; the outside program cannot be reached on this system.
    bool CwKeyerReady();
    void StartCwSending();
    void SendNextCwChar();
    void EndCwSending();
    bool IsTransmitting() const;
    // TX off, the TX toggle, Esc, a change of mode, the window's close: sending
    // and tuning end at once, the key line and PTT drop.
    void Stop();
    // Tuning in CW: transmit with the key held down, or release both.
    void Tune(bool on);
    int SentPos() const { return FTxSentPos; }

signals:
    // The transmit state display: 1 sending, 0 ended.
    void TxState(int state);
    // A character handed to the keyer, echoed in receive window 0.
    void CharSent(QChar character);
    // The keyer asks for transmit (true) or receive.
    void PttRequested(bool on);
    // A message for the operator.
    void Message(const QString& text);
    // A command for the outside CW keyboard program ("VAZ_CW" code).
    void VazCw(int code);
    // Sending reached the text's end (AutoCQ may count down now).
    void Ended();
    // The main window's mode becomes the window's mode.
    void EntryModeRequested();

private:
    void Poll();
    // Sending ends: the key and PTT drop, the TX window empties.
    void Finish(bool textEnded);
    void KeyerTx(bool on);
    int SentCount() const;

    TCWtype& keyer_;
    CwTxText& tx_;
    int FTxSentPos = 0;
    int FCwSentCount = 0;
    // From the start of sending to its end.
    bool sending_ = false;
    bool tuning_ = false;
};
