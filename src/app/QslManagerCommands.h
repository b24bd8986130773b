#pragma once

#include <QAction>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class TAdm;
class MainWindowHost;
struct MainWindowControls;
class MainWindowActions;
class QMainWindow;
class TfmQSLInfo;
class UpdateChecks;

// The main window's commands of the QSL manager list: the list window (from
// the Settings menu and the entry's QSL-via field), loading the zipped list,
// saving the table as the zipped list and sending it to an FTP server, and
// the two buttons of the "QSL info" dialog.
class QslManagerCommands : public QObject {
    Q_OBJECT
public:
    // The main window's setting of the outside QSL-manager look-up service's address.
    static constexpr const char* LookupHostSetting = "QslManagerLookupURL";

    QslManagerCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                       MainWindowActions& windowActions, UpdateChecks& checks);

    QAction ShowQSLmanagerlist1;
    QAction LoadQSLManagerlistfromfileManagerListzip1;
    QAction SaveQSLManagerlisttofiledbManagerListzip1;

    // Asks for a file to open (the list window's imports); the file dialog when unset.
    std::function<QString(const QString& filter)> ChooseFile;
    // Shows a folder in the file manager.
    std::function<void(const QUrl& folder)> OpenFolder;

    // The manager list opened on the call; the manager chosen with OK. Nothing
    // while a list window is open already.
    std::optional<QString> ShowManager(const QString& call);
    void ShowManagerClick();
    void LoadQSLManagerlistfromfileManagerListzip1Click();
    void SaveQSLManagerlisttofiledbManagerListzip1Click();
    // The upload dialog for the file, then the file's folder shown. Always false,
    // as the dialog tells the outcome itself.
    bool UploadFileToFtp(const QString& fileName);
    // The two buttons of the "QSL info" dialog, about the contact of `call`.
    void EquipQslInfo(TfmQSLInfo& dialog, const QString& call);

private:
    void PlaceInMenu();
    void Reported(const std::function<void()>& action);

    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainWindowActions& windowActions_;
    UpdateChecks& checks_;
};
