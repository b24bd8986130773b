#pragma once

#include "reference/ListDownload.h"

#include <QDialog>
#include <QTimer>
#include <QUrl>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The download window of one reference list: its address, the server's date
// beside the date of the copy last fetched, the progress, and on success the
// follow-up that makes the program take the list up; the window then closes
// with Accepted. A failure says why and leaves the window open.
class TfmDownloadList : public QDialog {
    Q_OBJECT
public:
    // Runs after a successful download with the files now in place; an
    // error it throws is shown and the window stays open.
    using FollowUp = std::function<void(const QStringList& files)>;

    TfmDownloadList(const ListDownloadSpec& spec, FormStorage& settings, LastModifiedProbe& probe,
                    QWidget* parent = nullptr);
    ~TfmDownloadList() override;

    void SetFollowUp(FollowUp followUp) { followUp_ = std::move(followUp); }
    // Set by the update check: start at once when "Autoloading" is checked.
    void SetAutoStartRequested(bool requested) { autoStartRequested_ = requested; }
    // Where failures are told; a message box by default.
    void SetErrorDisplay(std::function<void(const QString&)> show) { showError_ = std::move(show); }

    ListDownload& Download() { return download_; }
    // Opens a page in the browser; tests put their own in.
    std::function<void(const QUrl& url)> OpenUrl;

    QLineEdit* edCoutryListURL = nullptr;
    QPushButton* OkBitBtn1 = nullptr;
    QPushButton* btnRevisionHistory = nullptr; // the country-file window's "Country File Revision History"
    QLabel* Label3 = nullptr; // the server's date
    QLabel* Label4 = nullptr; // the date of the copy last fetched
    QLabel* LNew = nullptr;
    QLabel* LProgressDownload = nullptr;
    QProgressBar* ProgressDownload = nullptr;
    QCheckBox* cbAutoStart = nullptr; // only on lists that have it
    // The country list's choice of tables.
    QCheckBox* cbUniqueCalls = nullptr;
    QCheckBox* cbAdministrativeSubdivision = nullptr;
    QCheckBox* cbCountry = nullptr;

    // "Download %d of %d, (%f2Mb/%f2Mb)" as the window shows it.
    static QString ProgressText(qint64 written, qint64 total);

    void OkBitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void AddressChanged();
    void OnProgress(qint64 written, qint64 total);
    void OnFinished(const QStringList& files);
    void OnFailed(const QString& error);
    QStringList ChosenMembers() const;
    QList<QCheckBox*> StoredBoxes() const;
    void RestoreBoxes();
    void SaveBoxes();

    FormStorage& settings_;
    ListDownload download_;
    QTimer probeDelay_;
    FollowUp followUp_;
    std::function<void(const QString&)> showError_;
    bool autoStartRequested_ = false;
    bool started_ = false;
};
