#pragma once

#include <QObject>
#include <QProcess>
#include <QStringList>

// Starts the label program on the print-queue files, without a shell. With
// "<FILE>" in its arguments the program runs once per file, one run after
// another, with the file's path in place of the marker; otherwise it starts
// once, detached, in the queue folder. No program named: nothing starts.
class QslLabelPrinter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static constexpr const char* FileMarker = "<FILE>";

    // False when a named program could not be started (Failed tells why).
    bool Start(const QString& program, const QString& arguments, const QString& folder,
               const QStringList& files);
    bool Busy() const { return process_ && process_->state() != QProcess::NotRunning; }

signals:
    void Failed(const QString& message);
    // Every run of a per-file chain has ended.
    void Finished();

private:
    void StartNext();
    bool Fail(const QString& reason);

    QString program_;
    QStringList arguments_;
    QString folder_;
    QStringList pending_;
    QProcess* process_ = nullptr;
};
