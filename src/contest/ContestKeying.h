#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class TCWtype;

// What the contest keying needs of a keyer.
class ContestKeyer {
public:
    virtual ~ContestKeyer() = default;
    virtual void StartSending() = 0;
    virtual void SendText(const QString& text) = 0;
    virtual void StopSending() = 0;
    virtual bool IsSending() const = 0;
    // Characters sent since StartSending.
    virtual int SentCount() const = 0;
};

// The program's own Morse keyer as the contest keying sees it.
class OwnContestKeyer : public ContestKeyer {
public:
    explicit OwnContestKeyer(TCWtype& keyer) : keyer_(keyer) {}
    void StartSending() override;
    void SendText(const QString& text) override;
    void StopSending() override;
    bool IsSending() const override;
    int SentCount() const override;

private:
    TCWtype& keyer_;
};

// Keys a contest message a character at a time, keeping the keyer one
// character ahead: while it keys one, the next waits in its queue, so no
// letter or word gap waits for the window's next look. Nothing more is handed
// after a stop (Esc), and the stop empties the keyer's queue. Progress and
// the end are signals for the window's message box; "}" marks the end of the text.
class ContestKeying : public QObject {
    Q_OBJECT
public:
    explicit ContestKeying(ContestKeyer& keyer, QObject* parent = nullptr);

    void SendContestText(const QString& text);
    // Esc: keying ends at the next tick.
    void StopSending() { stopSending_ = true; }
    // A message is being keyed: the function keys wait.
    bool KeyerBusy() const { return timer_.isActive() || keyer_.IsSending(); }
    bool Sending() const { return timer_.isActive(); }
    QString Text() const { return text_; }
    int SentCount() const { return sentCount_; }

signals:
    // The first `count` characters of the text are sent.
    void Progress(int count);
    // Keying ended; the text now ends with "}".
    void Finished(const QString& text);

private:
    // Characters the keyer holds beyond those it reported sent.
    static constexpr int kAhead = 2;
    // Hands characters until the keyer holds kAhead unsent ones.
    void SendNextChar();
    void Tick();
    void EndSending();

    ContestKeyer& keyer_;
    QTimer timer_;
    QString text_;
    int sendIndex_ = 0;
    int handed_ = 0;
    int sentCount_ = 0;
    bool stopSending_ = false;
};
