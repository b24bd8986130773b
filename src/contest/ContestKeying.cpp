#include "contest/ContestKeying.h"

#include "station/keyer/TCWtype.h"

void OwnContestKeyer::StartSending() {
    keyer_.StartSending();
}
void OwnContestKeyer::SendText(const QString& text) {
    keyer_.SendText(text);
}
void OwnContestKeyer::StopSending() {
    keyer_.StopSending();
}
bool OwnContestKeyer::IsSending() const {
    return keyer_.IsSending();
}
int OwnContestKeyer::SentCount() const {
    // The sent text starts with one blank.
    return std::max<int>(0, int(keyer_.GetSentText().size()) - 1);
}

ContestKeying::ContestKeying(ContestKeyer& keyer, QObject* parent) : QObject(parent), keyer_(keyer) {
    timer_.setInterval(11);
    connect(&timer_, &QTimer::timeout, this, &ContestKeying::Tick);
}

void ContestKeying::SendContestText(const QString& text) {
    stopSending_ = false;
    sentCount_ = 0;
    sendIndex_ = 0;
    handed_ = 0;
    text_ = text;
    keyer_.StartSending();
    SendNextChar();
}

void ContestKeying::SendNextChar() {
    while (!stopSending_ && handed_ < sentCount_ + kAhead && sendIndex_ < text_.size()) {
        const QChar c = text_.at(sendIndex_++);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        keyer_.SendText(QString(c));
        ++handed_;
    }
    timer_.start();
}

void ContestKeying::Tick() {
    if (stopSending_) {
        EndSending();
        return;
    }
    const int sent = keyer_.SentCount();
    if (sentCount_ < sent) {
        sentCount_ = sent;
        timer_.stop();
        emit Progress(sentCount_);
        SendNextChar();
    }
    if (sentCount_ >= text_.size()) {
        emit Progress(int(text_.size()));
        EndSending();
    }
}

void ContestKeying::EndSending() {
    timer_.stop();
    keyer_.StopSending();
    stopSending_ = false;
    text_ += QLatin1Char('}');
    emit Finished(text_);
}
