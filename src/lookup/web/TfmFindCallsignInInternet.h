#pragma once

#include "lookup/web/StationPictureFetch.h"
#include "lookup/web/TWebCallbookResult.h"
#include "lookup/web/WebCallbookSettings.h"

#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <functional>

class FormStorage;
class TDownloadFilehread;

// The internet call-book window: the last web call-book result, the station's
// picture, buttons that copy the result into the QSO or open the station's
// pages, and the switches of the web sources. Pictures are fetched by a
// worker into the picture folder; while one is fetched the window starts no
// other. Closing the window (Esc too) cancels the fetch.
class TfmFindCallsignInInternet : public QDialog {
    Q_OBJECT
public:
    struct Services {
        // The switches, addresses, logins and session keys as stored now.
        std::function<WebCallbookSettings()> Settings;
        std::function<void(const QString& name, const QString& key)> SaveKey;
        // "Copy All": the non-empty name, town, locator, RDA and QSL route into the QSO.
        std::function<void(const TWebCallbookResult& result)> CopyAll;
        std::function<void(const QString& text)> CopyToComments;
        std::function<QString()> EnteredCall;
        std::function<QDate()> QsoDate;
        // A picture service rejected the log's login.
        std::function<void(const QString& service)> LoginRejected;
        std::function<bool(const QUrl& url)> OpenUrl;
        // The main window's picture tab (its picture label) and showing or hiding that tab.
        std::function<QLabel*()> PictureTab;
        std::function<void(bool visible)> ShowPictureTab;
        // Whose picture the tab keeps once the window is closed with the tab on.
        std::function<QString()> CallAfterClose;
        int Language = 0;
        QString ProgramDir; // trailing '/'; the default picture folder is its "image/"
    };

    // noPictureCalls: the calls without a picture, kept by the caller between
    // instances of the window.
    TfmFindCallsignInInternet(FormStorage& storage, QStringList& noPictureCalls, Services services,
                              QWidget* parent = nullptr);

    void ShowSearchResult(const TWebCallbookResult& result);
    // The picture of a call: from the cache for a picked call, fetched anew
    // for a search result (showDialog); an empty call clears the picture.
    void ShowCallPicture(bool showDialog, const QString& call, const QString& info);
    void WMPictureState(int code);
    bool PictureBusy() const { return FPictureBusy; }
    // The switch of each source, as the window shows them.
    void StoreSwitches();

    QWidget DialogPanel;
    QPlainTextEdit Memo1;
    QLabel LQRZServer;
    QGroupBox FindOn{QStringLiteral("Find on:")};
    QCheckBox SearchRuCallbook;
    QCheckBox SearchHamQth;
    QCheckBox SearchQrzXml;
    QCheckBox SearchRicCallbook;
    QCheckBox SearchUarlCallbook;
    QCheckBox cbLoadImage{QStringLiteral("Load Image from Internet to:")};
    QLineEdit ImagesPath;
    QPushButton CopyAll{QStringLiteral("Copy All")};
    QPushButton BitBtn1{QStringLiteral("Copy to comments")};
    QPushButton BitBtn3{QStringLiteral("QRZCQ")};
    QPushButton BitBtn4{QStringLiteral("PSKreporter")};
    QPushButton BopenUrl{QStringLiteral("Open URL")};
    QPushButton BitBtn2{QStringLiteral("ClubLog")};
    QCheckBox Ifnotphotosshowyour{QStringLiteral("If not photos, show the previous photo")};
    QCheckBox ShowimageinTelnnetclaster{QStringLiteral("Show image in Telnet claster")};
    QLabel Image1;

    const TWebCallbookResult& Result() const { return FResult; }
    QString PictureOnDisplay() const { return pictureCall_; }
    // True while pictures of picked calls go to the main window's picture tab.
    bool PictureOnTab() const { return onTab_; }

signals:
    void PictureShown(const QString& call, bool found);

public slots:
    // Esc closes the window the same way as its close button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void OpenCallPage(const QString& address);
    void DrawStatus(const QString& text, const QColor& colour);
    void ShowPicture(bool found, const QString& url, const QString& filePath, const QString& info);
    QString PictureFolder();
    // Where the picture is drawn: Image1, or the main window's tab.
    QLabel& PictureTarget();
    void PlacePicture(bool onTab);
    // The running fetch ends without a word to the window.
    void CancelPicture();

    FormStorage& storage_;
    QStringList& FNoPictureCalls;
    Services services_;
    TWebCallbookResult FResult;
    QString FPictureCall;
    QString pictureCall_; // Image1's hint: the call whose picture is shown
    bool FPictureBusy = false;
    QPointer<TDownloadFilehread> pictureThread_;
    bool FInitialised = false;
    bool onTab_ = false;
    QPixmap picture_;
};
