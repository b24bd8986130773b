#include "logbook/qsl/QslLabelPrinter.h"

#include <algorithm>

bool QslLabelPrinter::Fail(const QString& reason) {
    emit Failed(QStringLiteral("The label program %1 could not be started: %2").arg(program_, reason));
    return false;
}

bool QslLabelPrinter::Start(const QString& program, const QString& arguments, const QString& folder,
                            const QStringList& files) {
    if (program.trimmed().isEmpty())
        return true;
    program_ = program.trimmed();
    arguments_ = QProcess::splitCommand(arguments);
    folder_ = folder;
    const bool perFile = std::any_of(arguments_.cbegin(), arguments_.cend(), [](const QString& argument) {
        return argument.contains(QLatin1String(FileMarker));
    });
    if (!perFile) {
        QProcess detached;
        detached.setProgram(program_);
        detached.setArguments(arguments_);
        detached.setWorkingDirectory(folder_);
        if (!detached.startDetached())
            return Fail(detached.errorString());
        return true;
    }
    pending_ << files;
    if (!Busy())
        StartNext();
    return true;
}

void QslLabelPrinter::StartNext() {
    if (pending_.isEmpty()) {
        emit Finished();
        return;
    }
    const QString file = pending_.takeFirst();
    QStringList arguments = arguments_;
    for (QString& argument : arguments)
        argument.replace(QLatin1String(FileMarker), file);
    if (!process_) {
        process_ = new QProcess(this);
        connect(process_, &QProcess::finished, this, [this] { StartNext(); });
        connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            pending_.clear();
            Fail(process_->errorString());
            emit Finished();
        });
    }
    process_->setWorkingDirectory(folder_);
    process_->start(program_, arguments);
}
