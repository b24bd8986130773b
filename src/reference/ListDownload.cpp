/*
 * Runs one list's download from address to stored date. Start picks the target, gives the transfer
 * its size limit and content check, and lets it report back through OnMessage, which passes on
 * progress and failure and hands a finished transfer to Complete. Complete unpacks an archive,
 * stores the date and emits Finished. A separate probe may supply the server's date, used when the
 * transfer itself brought none.
 */
#include "reference/ListDownload.h"

#include "platform/DataFolder.h"
#include "platform/LastModifiedProbe.h"
#include "platform/TDownloadUrl.h"
#include "platform/ZipArchive.h"
#include "reference/CtyResolver.h"
#include "reference/DownloadCheck.h"
#include "widgets/FormStorage.h"

#include <QDir>
#include <QFile>

namespace {

QString Window() {
    return QString::fromLatin1(ListDownload::SettingsWindow);
}

} // namespace

// The spec, settings and probe are kept as references, so all three must outlive this object.
ListDownload::ListDownload(const ListDownloadSpec& spec, FormStorage& settings, LastModifiedProbe& probe,
                           QObject* parent)
    : QObject(parent), spec_(spec), settings_(settings), probe_(probe) {}

ListDownload::~ListDownload() {
    delete download_; // an unfinished file is dropped
}

QString ListDownload::StoredUrl() const {
    return settings_.ReadValue(Window(), spec_.UrlSetting, spec_.DefaultUrl).toString();
}

void ListDownload::StoreUrl(const QString& url) {
    settings_.SaveValue(Window(), spec_.UrlSetting, url);
}

QString ListDownload::StoredLastModified() const {
    return settings_.ReadValue(Window(), spec_.LastModifiedSetting, QString()).toString();
}

void ListDownload::ProbeServer(const QString& url) {
    // Cleared at once, so Complete cannot store the date of an earlier address.
    serverDate_.clear();
    // Each probe takes the next number: if a second probe starts while the first is open, the
    // answer carrying 1 meets a counter of 2 and is dropped.
    const int generation = ++probeGeneration_;
    probe_.GetLastModified(url,
                           [this, guard = QPointer<ListDownload>(this), generation](const QString& date) {
                               // Only the answer for the address now shown counts.
                               if (!guard || generation != probeGeneration_)
                                   return;
                               serverDate_ = date;
                               emit ServerDateChanged(date);
                           });
}

QString ListDownload::TargetPath(const QString& url) const {
    // The same path LoadCtyFile reads, so the downloaded file is the one loaded next.
    if (spec_.List == ReferenceList::CtyDat)
        return CtyResolver::FilePath();
    const QString folder = spec_.Folder.isEmpty() ? QString() : spec_.Folder + '/';
    if (spec_.Archive)
        return DataFolder::Resolve(spec_.Folder);
    return DataFolder::Resolve(folder + spec_.DownloadName(url));
}

bool ListDownload::IsRunning() const {
    return download_ && download_->IsRunning();
}

bool ListDownload::Start(const QString& url, const QStringList& members) {
    if (IsRunning())
        return false;
    delete download_;
    members_ = members.isEmpty() ? spec_.Members : members;
    const QString name = spec_.DownloadName(url);
    // An archive lands inside its own folder under a prefixed name, such as "Updateawards.zip"; a
    // plain file goes straight to its target path.
    target_ =
        spec_.Archive ? QDir(TargetPath(url)).filePath(QStringLiteral("Update") + name) : TargetPath(url);
    TDownloadUrl::Limits limits;
    limits.MaxBytes = spec_.MaxBytes;
    download_ = new TDownloadUrl(url, target_, false, limits, this);
    download_->SetCheck(spec_.Archive ? DownloadCheck::ForArchive() : DownloadCheck::ForFile(target_));
    connect(download_, &TDownloadUrl::DownloadMessage, this, &ListDownload::OnMessage);
    download_->Start();
    return true;
}

void ListDownload::OnMessage(qint64 wParam, qint64 lParam) {
    if (wParam == TDownloadUrl::Failed) {
        emit Failed(download_ ? download_->ErrorText() : QString());
        return;
    }
    if (wParam == TDownloadUrl::Finished) {
        Complete();
        return;
    }
    emit Progress(wParam, lParam);
}

void ListDownload::Complete() {
    QStringList files{target_};
    if (spec_.Archive) {
        QString error;
        const bool unpacked = ZipArchive::Extract(target_, QFileInfo(target_).absolutePath(), members_,
                                                  &files, &error, &DownloadCheck::Check);
        // The archive goes whether or not unpacking worked. On failure the return below also skips
        // the date, so the stored one still describes the old copy.
        QFile::remove(target_);
        if (!unpacked) {
            emit Failed(error);
            return;
        }
    }
    // The date the file itself came with; the probe's answer where the server sent none.
    const QString date =
        download_ && !download_->LastModified().isEmpty() ? download_->LastModified() : serverDate_;
    // Saved before Finished is emitted, so a receiver that asks for StoredLastModified gets the
    // new date.
    settings_.SaveValue(Window(), spec_.LastModifiedSetting, date);
    emit Finished(files);
}
