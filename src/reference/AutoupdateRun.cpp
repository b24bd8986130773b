/*
 * Fetches the listed files, either all automatic ones in turn while the caller waits, or one
 * chosen entry in the background. Both ways go through Fetch, which works out the target, asks the
 * server for the file's date and passes on to Download; End then reports the outcome. One fetch
 * runs at a time, guarded by busy_. Each fetch takes a new generation_ number, and End and Cancel
 * raise it again, so that an answer arriving late no longer matches and is dropped.
 */
#include "reference/AutoupdateRun.h"

#include "core/ProgressSink.h"
#include "platform/DataFolder.h"
#include "platform/LastModifiedProbe.h"
#include "reference/AutoupdateFileModel.h"
#include "reference/DownloadCheck.h"
#include "reference/ReferenceLogging.h"
#include "reference/TfmDownloadList.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

// Qt gives an empty canonical path for something that does not exist; the cleaned absolute path
// then stands in, with links left unresolved.
QString Canonical(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

// Expects a path already in canonical form, as only the folder is resolved here. The slash
// matters: "/opt/app2/x" starts with "/opt/app" but does not lie within it.
bool IsWithin(const QString& path, const QString& folder) {
    const QString base = Canonical(folder);
    return path == base || path.startsWith(base + QLatin1Char('/'));
}

void DropExecutableBits(const QString& path) {
    const QFileDevice::Permissions executable =
        QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    if (permissions & executable)
        QFile::setPermissions(path, permissions & ~executable);
}

} // namespace

AutoupdateRun::AutoupdateRun(AutoupdateFileModel& files, LastModifiedProbe& probe, QObject* parent)
    : AutoupdateRun(files, probe, Limits{}, parent) {}

// The model and the probe are held by reference and must outlive this object.
AutoupdateRun::AutoupdateRun(AutoupdateFileModel& files, LastModifiedProbe& probe, Limits limits,
                             QObject* parent)
    : QObject(parent), files_(files), probe_(probe), limits_(limits) {}

AutoupdateRun::~AutoupdateRun() = default;

// An empty result means refusal, with the reason in error if the caller passed one.
QString AutoupdateRun::TargetPath(const TAutoupdateFileRecord& record, QString* error) {
    const auto refuse = [error](const QString& reason) {
        if (error)
            *error = reason;
        return QString();
    };
    const QString name = record.FileName.trimmed();
    // A separator or a dot name would lead out of the chosen folder, so the name must be a single
    // plain component. Both slashes are tested on every platform.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return refuse(QStringLiteral("\"%1\" is not the name of a file").arg(record.FileName));
    QString location = record.Location.trimmed();
    location.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString folder = location.isEmpty()               ? DataFolder::Path()
                           : QDir::isAbsolutePath(location) ? location
                                                            : DataFolder::Resolve(location);
    // The folder is resolved before the comparison below, so a link or ".." in the location cannot
    // hide that it leads into the program's folder.
    const QString target = Canonical(folder) + QLatin1Char('/') + name;
    for (const QString& own : {QCoreApplication::applicationDirPath(), DataFolder::SharePath()}) {
        if (!own.isEmpty() && IsWithin(target, own))
            return refuse(
                QStringLiteral("%1 lies in the program's own folder %2: files are not fetched there")
                    .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(own)));
    }
    return target;
}

void AutoupdateRun::RunAutoupdateFiles(ProgressSink& progress, const Inform& inform) {
    if (busy_)
        return;
    // A copy, because the event loop below lets the model change while the files are being
    // fetched.
    const QList<TAutoupdateFileRecord> records = files_.Records();
    const int count = static_cast<int>(records.size());
    // The lambda refers to the caller's progress object, so the connection must be cut before this
    // method returns.
    const QMetaObject::Connection shown =
        connect(this, &AutoupdateRun::Progress, this, [&progress](qint64 written, qint64 total) {
            progress.SetCaption(TfmDownloadList::ProgressText(written, total));
        });
    for (int i = 0; i < count; ++i) {
        progress.Progress(count, i + 1);
        const TAutoupdateFileRecord& record = records.at(i);
        if (!record.AutoLoad)
            continue;
        progress.SetCaption(record.Url);
        bool ended = false;
        Outcome outcome = Outcome::Failed;
        QString error;
        QEventLoop wait;
        // The callback writes to locals of this pass, so it must not run once the pass is over;
        // End calls it once, and Cancel shuts it out.
        Fetch(record, true, [&](Outcome result, const QString& reason) {
            ended = true;
            outcome = result;
            error = reason;
            wait.quit();
        });
        // Had the callback run inside Fetch already, its quit would have come before exec and been
        // lost, and the wait would last until the timeout.
        if (!ended) {
            QTimer::singleShot(limits_.WaitMs, &wait, &QEventLoop::quit);
            wait.exec();
        }
        if (!ended) {
            // Must come before the locals go out of scope, as it makes the pending callback
            // unreachable.
            Cancel();
            qCWarning(lcReference, "Fetching %s took too long; it is tried again at the next start",
                      qUtf8Printable(record.Url));
            continue;
        }
        // A skipped file is passed over silently.
        if (outcome == Outcome::Downloaded && inform)
            inform(QStringLiteral("Downloaded file: ") + record.FileName);
        else if (outcome == Outcome::Failed)
            qCWarning(lcReference, "Fetching %s failed: %s", qUtf8Printable(record.Url),
                      qUtf8Printable(error));
    }
    disconnect(shown);
}

// True means the fetch was started, not that it worked; the outcome follows through FetchEnded.
bool AutoupdateRun::DownloadSelectedFile(int row) {
    if (busy_ || row < 0 || row >= files_.rowCount())
        return false;
    const TAutoupdateFileRecord record = files_.Record(row);
    Fetch(record, false,
          [this, record](Outcome outcome, const QString& error) { emit FetchEnded(record, outcome, error); });
    return true;
}

void AutoupdateRun::Fetch(const TAutoupdateFileRecord& record, bool startup, Done done) {
    busy_ = true;
    const int generation = ++generation_;
    emit CaptionChanged(record.Url);
    QString error;
    const QString target = TargetPath(record, &error);
    if (target.isEmpty()) {
        // Told from the event loop, as every other end of a fetch.
        QTimer::singleShot(0, this, [this, generation, done, error] {
            if (generation == generation_)
                End(done, Outcome::Failed, error);
        });
        return;
    }
    // The probe may hold this callback longer than the run exists, so the guard is tested before
    // any member is touched.
    probe_.GetLastModified(record.Url, [this, guard = QPointer<AutoupdateRun>(this), generation, record,
                                        startup, target, done](const QString& serverDate) {
        if (!guard || generation != generation_)
            return; // cancelled meanwhile
        // At startup a file without a server date is left alone, since nothing shows whether it
        // changed. A fetch the user chose goes ahead regardless.
        if (startup && serverDate.isEmpty())
            return End(done, Outcome::Skipped, {});
        // An equal date is not enough: if the local file was deleted, it is fetched again.
        if (startup && serverDate == record.LastModified && QFileInfo::exists(target))
            return End(done, Outcome::Skipped, {});
        Download(record, target, serverDate, done);
    });
}

void AutoupdateRun::Download(const TAutoupdateFileRecord& record, const QString& target,
                             const QString& serverDate, Done done) {
    download_ = std::make_unique<TDownloadUrl>(record.Url, target, false, limits_.Download);
    download_->SetCheck(DownloadCheck::ForFile(target));
    connect(download_.get(), &TDownloadUrl::DownloadMessage, this,
            [this, record, target, serverDate, done](qint64 wParam, qint64 lParam) {
                // Values from zero up report progress; negative ones are end states, and any but
                // Finished counts as failure.
                if (wParam >= 0) {
                    emit Progress(wParam, lParam);
                } else if (wParam == TDownloadUrl::Finished) {
                    DropExecutableBits(target);
                    // The date the file came with; the probe's answer where the server sent none.
                    const QString fileDate = download_ ? download_->LastModified() : QString();
                    StoreDate(record, fileDate.isEmpty() ? serverDate : fileDate);
                    End(done, Outcome::Downloaded, {});
                } else {
                    End(done, Outcome::Failed, download_ ? download_->ErrorText() : QString());
                }
            });
    download_->Start();
}

// Looks for the entry as it was when the fetch began. If it was changed or removed since, no match
// is found and the date is not stored.
void AutoupdateRun::StoreDate(const TAutoupdateFileRecord& record, const QString& serverDate) {
    // The entry may have moved in the list while its file came.
    const QList<TAutoupdateFileRecord>& records = files_.Records();
    for (int row = 0; row < records.size(); ++row) {
        if (records.at(row) == record) {
            files_.SetLastModified(row, serverDate);
            return;
        }
    }
}

// The state is cleared before done is called, so that a receiver may start the next fetch from
// within it.
void AutoupdateRun::End(const Done& done, Outcome outcome, const QString& error) {
    busy_ = false;
    ++generation_;
    if (download_)
        download_.release()->deleteLater(); // it may be the sender
    emit CaptionChanged(QString());
    done(outcome, error);
}

// Does not call done, so whoever cancels has to deal with the end of the fetch itself.
void AutoupdateRun::Cancel() {
    // A late answer of the server or the download finds nothing to report to.
    ++generation_;
    busy_ = false;
    download_.reset(); // an unfinished file is dropped
    emit CaptionChanged(QString());
}
