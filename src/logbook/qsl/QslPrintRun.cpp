#include "logbook/qsl/QslPrintRun.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "data/log/LogTableCursor.h"
#include "data/sql/DatabaseError.h"
#include "logbook/edit/BulkRunSteps.h"
#include "logbook/qsl/QslMarking.h"
#include "logbook/qsl/QslPrintQueueFolder.h"

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

} // namespace

QString QslPrintRun::ContactText(const QsoRecord& qso) {
    return QStringLiteral("QSO: ") + kLineBreak + qso.CallSign.trimmed() + QLatin1Char(' ') +
           qso.QSODate.toString(Qt::ISODate) + QLatin1Char(' ') + qso.QSOTime;
}

QslPrintRun::Outcome QslPrintRun::Run(const Options& options) {
    Outcome outcome;
    folder_ = options.Folder;
    open_.clear();
    saved_.clear();
    savedContacts_.clear();
    const QString table = adm_.CurrentLog.LogFileName.trimmed();
    QString folderError;
    const bool folderReady = QslPrintQueueFolder(folder_).Ensure(&folderError);

    // The files filled so far are saved, and their contacts marked, whatever
    // ends the walk.
    const auto finish = [&] {
        for (auto& [base, file] : open_)
            Save(file, outcome);
        open_.clear();
        if (saved_.isEmpty())
            return;
        // No contact is marked before its file is on the disk.
        QString error;
        if (!QslPrintQueueFolder(folder_).Sync(&error)) {
            for (const QString& contact : std::as_const(savedContacts_))
                outcome.Failures << error + kLineBreak + contact;
            outcome.WrittenFiles.clear();
            return;
        }
        QList<QslMarkTarget> targets;
        targets.reserve(saved_.size());
        for (qint64 key : std::as_const(saved_))
            targets.append({table, key});
        NullProgress quiet;
        bool noAbort = false;
        outcome.Printed = QslMarking(adm_, quiet, noAbort).Run(QslMark::Sent, targets, options.Line.Today);
    };
    try {
        LogTableCursor cursor(adm_.LogWorkQuery(), table, {QStringLiteral("\"QSLSentAdv\" = ?"), {QStringLiteral("Q")}});
        BulkRunSteps steps(progress_, abortRequested_, int(cursor.Count()), 200);
        QsoRecord qso;
        for (int position = 0; cursor.Next(qso); ++position) {
            if (!steps.Step(position)) {
                outcome.Aborted = true;
                break;
            }
            if (folderReady)
                Queue(qso, options, outcome);
            else
                outcome.Failures << folderError + kLineBreak + ContactText(qso);
        }
    } catch (const DatabaseError&) {
        finish();
        throw;
    }
    finish();
    return outcome;
}

void QslPrintRun::Queue(const QsoRecord& qso, const Options& options, Outcome& outcome) {
    const QString line = QslPrintQueueLine::Line(qso, options.Line);
    if (line.isEmpty()) {
        outcome.Failures << QStringLiteral("Error: Band = 0  ") + kLineBreak + ContactText(qso);
        return;
    }
    const QslPrintQueueFolder folder(folder_);
    const QString base = QslPrintQueueFolder::BaseName(qso, options.SortByManager);
    auto [place, fresh] = open_.try_emplace(base);
    OpenFile& file = place->second;
    if (fresh) {
        // The chain on disk: its last file takes lines until it holds 20.
        const int n = folder.ChainLength(base);
        file.Name = QslPrintQueueFolder::ChainName(base, std::max(n - 1, 0));
        file.ChainLength = std::max(n, 1);
        if (!options.OneLine || n == 0) {
            QString error;
            if (!QslPrintQueueFolder::ReadLines(folder.FilePath(file.Name), file.Lines, &error))
                file.Error = error;
        }
        if (options.OneLine ? n >= 1 : file.Lines.size() >= QslPrintQueueFolder::MaxLines) {
            file.Name = QslPrintQueueFolder::ChainName(base, n);
            file.ChainLength = n + 1;
            file.Lines.clear();
        }
    } else if (file.Error.isEmpty() &&
               (options.OneLine || file.Lines.size() >= QslPrintQueueFolder::MaxLines)) {
        Save(file, outcome);
        file.Name = QslPrintQueueFolder::ChainName(base, file.ChainLength);
        ++file.ChainLength;
    }
    if (!file.Error.isEmpty()) {
        outcome.Failures << file.Error + kLineBreak + ContactText(qso);
        return;
    }
    if (!file.Lines.contains(line))
        file.Lines << line;
    file.Keys << qso.UnUsedIndex;
    file.Contacts << ContactText(qso);
}

void QslPrintRun::Save(OpenFile& file, Outcome& outcome) {
    if (!file.Keys.isEmpty()) {
        const QString path = QslPrintQueueFolder(folder_).FilePath(file.Name);
        QString error;
        if (QslPrintQueueFolder::WriteLines(path, file.Lines, &error, QslPrintQueueFolder::Durable::AtSync)) {
            saved_ << file.Keys;
            savedContacts_ << file.Contacts;
            outcome.WrittenFiles << path;
        } else {
            for (const QString& contact : std::as_const(file.Contacts))
                outcome.Failures << error + kLineBreak + contact;
        }
    }
    file.Lines.clear();
    file.Keys.clear();
    file.Contacts.clear();
}
