#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the warnings of one logging category while it lives, so a test can
// check that a tolerated failure was logged; other messages go on as before.
class LogCapture {
public:
    explicit LogCapture(const char* category) : category_(category) {
        active_ = this;
        previous_ = qInstallMessageHandler(&Handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        active_ = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& Warnings() const { return warnings_; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        LogCapture* capture = active_;
        if (capture && type == QtWarningMsg && context.category && capture->category_ == context.category) {
            capture->warnings_ << message;
            return;
        }
        if (capture && capture->previous_)
            capture->previous_(type, context, message);
    }

    inline static LogCapture* active_ = nullptr;
    QByteArray category_;
    QtMessageHandler previous_ = nullptr;
    QStringList warnings_;
};
