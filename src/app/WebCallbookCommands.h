#pragma once

#include "data/settings/SecretStore.h"
#include "lookup/web/TWebCallbookResult.h"
#include "lookup/web/TfmFindCallsignInInternet.h"
#include "lookup/web/WebCallbookSettings.h"

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QLabel;
class QTabWidget;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
struct MainMenuItems;
class QMainWindow;
class TfmEditQso;

// The main window's commands of the call books beyond the log: "Find
// Callsign in the internet" (the web search on its worker and the window
// that shows the result and the station's picture), the picture of the
// entered call after each analysis, and "External databases" (the sources on
// this machine and the outside call-book list). Placed in the main window's
// menus at construction.
class WebCallbookCommands : public QObject {
    Q_OBJECT
public:
    WebCallbookCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                        MainMenuItems& menuItems);

    QAction FindCallsignininternet;
    QAction Externaldatabases1;

    void SearchCallInInternet();
    void Externaldatabases1Click();
    // The picture of a call picked or entered, when the internet call-book
    // window exists; info follows the call on the picture.
    void ShowCallPicture(const QString& call, const QString& info = {});

    TfmFindCallsignInInternet* Window() const { return window_; }
    // The picture tab and its picture; the tab starts on the main window's pages.
    QWidget* TabSheetImage = nullptr;
    QPointer<QLabel> PictureTabImage;
    void ShowPictureTab(bool visible);
    QTabWidget* PictureTabPages() const { return pictureTabs_; }
    // The picture tab moves onto other pages at index, shown as it was.
    void MovePictureTab(QTabWidget& pages, int index);
    // The operator opened the picture tab: the window gives way to it.
    void PictureTabChosen();
    // Null when no search runs.
    bool Searching() const { return searching_; }

    // The settings of a search as stored now.
    WebCallbookSettings SearchSettings() const;

signals:
    // A web search started or ended: the other web work waits meanwhile.
    void SearchRunning(bool running);

private:
    void PlaceInMenus();
    void BuildPictureTab();
    // The entered call, else the focused log row's, else the station's own.
    QString CallAfterClose() const;
    TfmFindCallsignInInternet& EnsureWindow();
    // The QSO edit dialog while it is shown, else null.
    TfmEditQso* EditDialog() const;
    void CopyAll(const TWebCallbookResult& result);

    TAdm& adm_;
    QMainWindow& main_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainMenuItems& menuItems_;
    SecretStore secrets_;
    QPointer<TfmFindCallsignInInternet> window_;
    QTabWidget* pictureTabs_ = nullptr;
    // The calls without a picture, kept between instances of the window.
    QStringList noPictureCalls_;
    bool searching_ = false;
};
