#pragma once

#include "reference/CtyUpdateService.h"
#include "reference/ListDownloadSpec.h"

#include <QAction>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class LastModifiedProbe;
class ProgressJobTable;
class StepRegistry;
class TAdm;
class MainWindowHost;
struct MainWindowState;
class MainWindowActions;
class QMainWindow;
class UpdateChecks;

// The main window's commands of the reference lists on the internet: the
// download window of each list and what follows a download (the country
// tables reloaded, call books registered, the mode list merged, the user
// lists read again, a restart for a new country file), the update checks at
// start and by hand, the proxy settings and the country-list archive.
class DownloadCommands : public QObject, public CtyUpdateService {
    Q_OBJECT
public:
    DownloadCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowState& windowState,
                     MainWindowActions& windowActions);
    ~DownloadCommands() override;

    QAction SaveCountrylisttofiledbcoutrylistzip1;
    QAction Checkforupdates1;
    QAction Proxy; // "Internet"
    // One item per list, such as LoadPrefixlisttofile1 for the country tables.
    QAction* ListItem(ReferenceList list) { return listItems_.at(list).get(); }

    // Shows the list's download window modally; true when its download and
    // follow-up completed.
    bool OpenListWindow(ReferenceList list, bool autoStart = false);
    // The three reference tables into db/countrylist.zip.
    void SaveCountryListZip();
    // db/modes.xml merged into the mode table, then the entry's mode list refilled.
    void ImportModesXml();
    // An unpacked call-book file into ExtCallbook.vaz.
    void RegisterExtCallbook(const QString& fileName);
    void ProxyClick();
    void Check_for_updatesClick();
    // db/ManagerList.xml into the QSL-manager table; stops on Esc.
    void ImportManagerListXml();

    // The award import an unpacked award definition goes to; empty while
    // the program has none, and the definitions then stay where they were
    // unpacked.
    std::function<void(const QString& fileName)> StartAwardFileImport;
    // Offers a saved archive for upload to an FTP server.
    std::function<void(const QString& fileName)> UploadFileToFtp;
    // The bands and modes manager, opened once a downloaded mode list is merged.
    std::function<void()> OpenBandsModesManager;

    // The manager-list import as its numbered job.
    void RegisterJobs(ProgressJobTable& jobs);

    // The update checks of the start-up, at their place.
    void AddSteps(StepRegistry& steps);
    UpdateChecks& Checks() { return *checks_; }
    LastModifiedProbe& Probe() { return *probe_; }

    // The country-file window's side.
    QString StoredUrl() const override;
    QString StoredLastModified() const override;
    void AskServerLastModified(const QString& url, std::function<void(const QString&)> answer) override;
    void OpenDownloadWindow(QWidget* parent) override;

private:
    void PlaceInMenus();
    void FollowUp(ReferenceList list, const QStringList& files);
    void TakeAwardFiles(const QStringList& files);
    void Reported(const std::function<void()>& action);

    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowState& windowState_;
    MainWindowActions& windowActions_;
    std::unique_ptr<LastModifiedProbe> probe_;
    std::unique_ptr<UpdateChecks> checks_;
    std::map<ReferenceList, std::unique_ptr<QAction>> listItems_;
};
