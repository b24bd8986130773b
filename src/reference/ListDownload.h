#pragma once

#include "reference/ListDownloadSpec.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class FormStorage;
class LastModifiedProbe;
class TDownloadUrl;

// The download of one reference list, without a window: the address and the
// date of the last copy from the main window's settings, the server's date,
// the transfer and the unpacking. A good local list is never damaged: the
// file is written beside it and an archive is unpacked completely before
// its members replace anything; neither replaces anything before it has
// passed the check of what it must be (DownloadCheck). Finished stores the
// server's date of the file as the date of the copy.
class ListDownload : public QObject {
    Q_OBJECT
public:
    static constexpr const char* SettingsWindow = "TfmEditNewQso";

    ListDownload(const ListDownloadSpec& spec, FormStorage& settings, LastModifiedProbe& probe,
                 QObject* parent = nullptr);
    ~ListDownload() override;

    const ListDownloadSpec& Spec() const { return spec_; }
    QString StoredUrl() const;
    void StoreUrl(const QString& url);
    QString StoredLastModified() const;
    QString ServerDate() const { return serverDate_; }

    // Asks the server for the list's date; ServerDateChanged follows.
    void ProbeServer(const QString& url);
    // Starts the download; `members` replaces the archive members of the
    // list (the country window's choices). False while one runs.
    bool Start(const QString& url, const QStringList& members = {});
    bool IsRunning() const;

    // Where the list lands: the file, or for an archive its folder.
    QString TargetPath(const QString& url) const;

signals:
    void ServerDateChanged(const QString& date);
    void Progress(qint64 written, qint64 total);
    // The files now in place (the unpacked members, or the one file).
    void Finished(const QStringList& files);
    void Failed(const QString& error);

private:
    void OnMessage(qint64 wParam, qint64 lParam);
    void Complete();

    const ListDownloadSpec& spec_;
    FormStorage& settings_;
    LastModifiedProbe& probe_;
    QPointer<TDownloadUrl> download_;
    QString serverDate_;
    QString target_;
    QStringList members_;
    int probeGeneration_ = 0;
};
