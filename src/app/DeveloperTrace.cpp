#include "app/DeveloperTrace.h"

#include "app/AppLogging.h"

DeveloperTrace::DeveloperTrace(const QString& path, QObject* parent) : QObject(parent), file_(path) {
    // The statements carry the log's calls and names: for the user's eyes only.
    if (file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else
        qCWarning(lcApp, "The trace file %s cannot be written: %s", qUtf8Printable(path),
                  qUtf8Printable(file_.errorString()));
}

void DeveloperTrace::WriteLine(const QString& line) {
    if (!file_.isOpen())
        return;
    file_.write(line.toUtf8() + '\n');
    // Flushed at once, so the trace is complete up to a crash.
    file_.flush();
}
