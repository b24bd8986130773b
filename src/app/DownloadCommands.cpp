/*
 * Builds the menu items that fetch reference lists from the Internet, opens the download window
 * for a chosen list and brings the arrived files into the program. A click runs through Reported
 * into OpenListWindow; that window is given FollowUp as its callback, which reloads tables,
 * imports files or restarts the program depending on the list. The update checks use the same path
 * through hooks and share probe_ with the download windows. The object also installs itself as the
 * CtyUpdateService while it lives. RegisterJobs has to run before a QSL manager list is taken in,
 * because FollowUp starts that import by its job id.
 */
#include "app/DownloadCommands.h"
#include "app/MainWindowActions.h"
#include "app/MainWindowHost.h"
#include "app/MainWindowState.h"
#include "app/SettingsCountryMenu.h"

#include "app/AppLogging.h"
#include "app/TFmSplash.h"
#include "app/TfmProxy.h"
#include "core/ExtCallbookFile.h"
#include "core/ProgressJob.h"
#include "core/ProgressJobTable.h"
#include "core/ProgressSink.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"
#include "data/ModeTable.h"
#include "data/TAdm.h"
#include "data/sql/DatabaseError.h"
#include "logbook/qsl/QslManagerFiles.h"
#include "platform/CurrentExceptionText.h"
#include "platform/DataFolder.h"
#include "platform/HttpHelpers.h"
#include "platform/LastModifiedProbe.h"
#include "platform/ZipArchive.h"
#include "reference/AdoXmlTable.h"
#include "reference/ListDownload.h"
#include "reference/TfmDownloadList.h"
#include "reference/UpdateChecks.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>

#include <optional>
#include <utility>

namespace {

// The title has to match exactly, so an item text with a mnemonic such as "&Help" is not found by
// "Help". Entries without a submenu are passed over, and the result is null when nothing matches.
QMenu* MenuTitled(QMenuBar* bar, const QString& title) {
    for (QAction* item : bar->actions()) {
        if (item->menu() && item->text() == title)
            return item->menu();
    }
    return nullptr;
}

// The constructor reads this map with at(), which throws for a missing key, so a list added to
// ListDownloadSpec::All() needs a row here too. Go by the key and not by the text: LotwUsers and
// QslManagers carry object names that speak of the callbook and the country list.
const std::map<ReferenceList, const char*> kItemNames = {
    {ReferenceList::Country, "LoadPrefixlisttofile1"},
    {ReferenceList::CtyDat, "UpdatetheCtydatfromtheInternet1"},
    {ReferenceList::Callbook, "UpdatetheCallbooklistfromtheInternet1"},
    {ReferenceList::Awards, "UpdatetheAwardslistfromtheInternet1"},
    {ReferenceList::LotwUsers, "UpdatetheCallbooklistfromtheInternet2"},
    {ReferenceList::EqslUsers, "UpdatetheeQSLccuserlistfromtheInternet1"},
    {ReferenceList::Modes, "UpdatethemodelistfromtheInternet1"},
    {ReferenceList::QslManagers, "UpdatetheCountrylistfromtheInternet1"},
};

// A table file of the data folder that a list download left; nothing when it
// is not there, and an error when it cannot be read.
std::optional<AdoXmlTable> ReadListTable(const QString& name) {
    const QString path = DataFolder::Resolve(name);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    AdoXmlTable table;
    QString error;
    if (!table.Read(path, &error))
        throw DatabaseError(error);
    return table;
}

} // namespace

// probe_ is made in the initializer list because the update checks created in the body take it by
// reference. The actions are named, filled and connected before PlaceInMenus puts them into the
// menus.
DownloadCommands::DownloadCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                   MainWindowState& windowState, MainWindowActions& windowActions)
    : QObject(&window), adm_(adm), window_(window), host_(host), windowState_(windowState),
      windowActions_(windowActions), probe_(std::make_unique<LastModifiedProbe>()) {
    UpdateChecks::Hooks hooks;
    hooks.Online = [] { return IsInternetConnected(); };
    hooks.SplashLine = [](const QString& text) {
        // The checks go on from the event loop and can report when no splash window exists; the
        // line is then dropped.
        if (TFmSplash* splash = FmSplash())
            splash->InfoLabel.setText(text);
    };
    hooks.OpenWindow = [this](ReferenceList list, bool autoStart) { return OpenListWindow(list, autoStart); };
    hooks.Confirm = [this](const QString& question) { return host_.Dialogs().Confirm(question); };
    hooks.Inform = [this](const QString& text) { host_.Dialogs().ShowMessage(text); };
    hooks.OpenPage = [](const QUrl& page) { QDesktopServices::openUrl(page); };
    hooks.Today = [] { return QDate::currentDate(); };
    checks_ = std::make_unique<UpdateChecks>(host.FormStorage1(), *probe_, std::move(hooks), this);

    SaveCountrylisttofiledbcoutrylistzip1.setObjectName(
        QStringLiteral("SaveCountrylisttofiledbcoutrylistzip1"));
    SaveCountrylisttofiledbcoutrylistzip1.setText(
        QStringLiteral("Save Country list to file \"%1\"")
            .arg(DataFolder::Resolve(QStringLiteral("db/countrylist.zip"))));
    Checkforupdates1.setObjectName(QStringLiteral("Checkforupdates1"));
    Checkforupdates1.setText(QStringLiteral("Check for updates"));
    Proxy.setObjectName(QStringLiteral("Proxy"));
    Proxy.setText(QStringLiteral("Internet"));
    for (const ListDownloadSpec& spec : ListDownloadSpec::All()) {
        auto item = std::make_unique<QAction>(spec.Caption);
        item->setObjectName(QString::fromLatin1(kItemNames.at(spec.List)));
        // The click handler runs long after this loop, so it captures its own copy of the key and
        // nothing that belongs to the loop.
        const ReferenceList list = spec.List;
        connect(item.get(), &QAction::triggered, this,
                [this, list] { Reported([this, list] { OpenListWindow(list); }); });
        // The map keeps the action alive: adding a QAction to a menu does not hand over its
        // ownership.
        listItems_[list] = std::move(item);
    }
    connect(&SaveCountrylisttofiledbcoutrylistzip1, &QAction::triggered, this,
            [this] { Reported([this] { SaveCountryListZip(); }); });
    connect(&Checkforupdates1, &QAction::triggered, this,
            [this] { Reported([this] { Check_for_updatesClick(); }); });
    connect(&Proxy, &QAction::triggered, this, [this] { Reported([this] { ProxyClick(); }); });
    PlaceInMenus();
    CtyUpdateService::Install(this);
}

DownloadCommands::~DownloadCommands() {
    // Withdraws only its own registration; a service installed later by someone else stays in
    // place.
    if (&CtyUpdateService::Current() == this)
        CtyUpdateService::Install(nullptr);
}

// Menu handlers are called from the Qt event loop, which exceptions must not reach. A
// DatabaseError thrown by SaveCountryListZip, for example, ends here as an error box.
// CurrentExceptionText has to be called inside the catch block, while the exception is still
// current.
void DownloadCommands::Reported(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        host_.Dialogs().ShowError(CurrentExceptionText());
    }
}

// The settings menu is found by object name and the help menu by its visible title. When one of
// them is missing, its items are left out and the rest is still placed. The CtyDat item gets no
// place here.
void DownloadCommands::PlaceInMenus() {
    QMenuBar* bar = window_.menuBar();
    if (QMenu* settings = bar->findChild<QMenu*>(QStringLiteral("Settings1"))) {
        QMenu* country = SettingsCountryMenu(*settings);
        country->addAction(&SaveCountrylisttofiledbcoutrylistzip1);
        country->addAction(ListItem(ReferenceList::Country));
        QMenu* lists = settings->addMenu(QStringLiteral("Lists from the Internet"));
        lists->setObjectName(QStringLiteral("ListsfromtheInternet1"));
        for (ReferenceList list : {ReferenceList::Callbook, ReferenceList::Awards, ReferenceList::QslManagers,
                                   ReferenceList::LotwUsers, ReferenceList::EqslUsers, ReferenceList::Modes})
            lists->addAction(ListItem(list));
        QMenu* program = settings->addMenu(QStringLiteral("Program setting"));
        program->setObjectName(QStringLiteral("Programsetting1"));
        program->addAction(&Proxy);
    }
    if (QMenu* help = MenuTitled(bar, QStringLiteral("Help")))
        help->addAction(&Checkforupdates1);
}

// The window lives on the stack and runs modally, so its callbacks have to be set before ExecModal
// and are gone when this returns. The result is true only when the window was accepted; the update
// checks receive it through their OpenWindow hook, while the menu items ignore it.
bool DownloadCommands::OpenListWindow(ReferenceList list, bool autoStart) {
    TfmDownloadList window(ListDownloadSpec::Of(list), host_.FormStorage1(), *probe_, &window_);
    window.SetAutoStartRequested(autoStart);
    window.SetErrorDisplay([this](const QString& text) { host_.Dialogs().ShowError(text); });
    window.SetFollowUp([this, list](const QStringList& files) { FollowUp(list, files); });
    return host_.Dialogs().ExecModal(window) == QDialog::Accepted;
}

// Only Callbook and Awards look at the names in files; the other lists reload or import from
// places that do not depend on them.
void DownloadCommands::FollowUp(ReferenceList list, const QStringList& files) {
    switch (list) {
    case ReferenceList::Country:
        // All three tables are read again, whichever were replaced.
        host_.RunJob(ProgressJob::LoadCountryTable);
        host_.RunJob(ProgressJob::LoadUniqueCalls);
        host_.RunJob(ProgressJob::LoadProvinceTable);
        break;
    case ReferenceList::CtyDat:
        // The country file is read at start: the program starts again.
        MainWindowState::CloseFor(window_, windowState_.FRestartOnClose);
        break;
    case ReferenceList::Callbook:
        for (const QString& file : files) {
            // Other files that came with the download are not callbooks and are passed over; the
            // case of the extension does not matter.
            if (file.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive))
                RegisterExtCallbook(file);
        }
        break;
    case ReferenceList::Awards:
        TakeAwardFiles(files);
        break;
    case ReferenceList::QslManagers:
        host_.RunJob(ProgressJob::ImportManagerList);
        break;
    case ReferenceList::LotwUsers:
        host_.RunJob(ProgressJob::LoadLotwUsers);
        break;
    case ReferenceList::EqslUsers:
        host_.RunJob(ProgressJob::LoadEqslUsers);
        break;
    case ReferenceList::Modes:
        // The merge comes first so that the manager opened next finds the new modes; if the merge
        // throws, the manager is not opened.
        ImportModesXml();
        if (OpenBandsModesManager)
            OpenBandsModesManager();
        break;
    }
}

// Picks the definitions by extension: from "a.stc1" and "readme.txt" only "a.stc1" is offered for
// import.
void DownloadCommands::TakeAwardFiles(const QStringList& files) {
    QStringList definitions;
    for (const QString& file : files) {
        if (file.endsWith(QLatin1String(".stc1"), Qt::CaseInsensitive))
            definitions << file;
    }
    // Without an importer plugged in, the operator is only told the folder, taken from the first
    // file of the whole download, whether or not it is a definition.
    if (!StartAwardFileImport) {
        if (!files.isEmpty())
            host_.Dialogs().ShowMessage(
                QStringLiteral("The award definitions are in %1")
                    .arg(QDir::toNativeSeparators(QFileInfo(files.first()).absolutePath())));
        return;
    }
    // Each definition is asked about separately, so a refusal skips that file alone and the next
    // one is still offered.
    for (const QString& file : definitions) {
        if (host_.Dialogs().Confirm(QStringLiteral("Update awards:") + QFileInfo(file).fileName() +
                                    QStringLiteral(" ?")))
            StartAwardFileImport(file);
    }
}

void DownloadCommands::RegisterJobs(ProgressJobTable& jobs) {
    // The job captures this object, so the table must not run it after the object is gone.
    jobs.Register(ProgressJob::ImportManagerList, [this] { ImportManagerListXml(); });
}

void DownloadCommands::ImportManagerListXml() {
    QslManagerFiles files(adm_.WorkConnection(), adm_.Progress(), adm_.AbortRequested);
    if (!files.ImportXml(DataFolder::Resolve(QStringLiteral("db/") + QslManagerFiles::XmlName)))
        qCInfo(lcApp, "The import of the QSL manager list was stopped; the table is as it was");
}

void DownloadCommands::SaveCountryListZip() {
    // The tables' files are kept current with every change, so they are the tables as they are now.
    const QStringList names = {QStringLiteral("UniqueCalls.xml"), QStringLiteral("CountryDataEx.xml"),
                               QStringLiteral("Province.xml")};
    const QString archive = DataFolder::Resolve(QStringLiteral("db/countrylist.zip"));
    QList<ZipArchive::Entry> entries;
    for (const QString& name : names) {
        const QString path = DataFolder::Resolve(QStringLiteral("db/") + name);
        // All three files are checked before the archive is written, so a missing one leaves an
        // earlier countrylist.zip untouched.
        if (!QFileInfo::exists(path))
            throw DatabaseError(QStringLiteral("%1 is missing: the country list was not saved").arg(path));
        // The entry pairs the bare file name with the full path, so the name for the archive
        // carries no "db/" folder.
        entries.append({name, path});
    }
    QString error;
    if (!ZipArchive::Create(archive, entries, &error))
        throw DatabaseError(error);
    // With an uploader plugged in the archive is handed to it, and no message is shown from here.
    if (UploadFileToFtp)
        UploadFileToFtp(archive);
    else
        host_.Dialogs().ShowMessage(QStringLiteral("The country list is saved to %1").arg(archive));
}

// Merges db/modes.xml into the mode table. A missing file is no error: nothing is merged, and the
// guard still refills the list. The guard stands first so that it covers every later return and
// throw.
void DownloadCommands::ImportModesXml() {
    // The mode list is refilled and the mode shown kept also when the merge fails.
    const auto refill = qScopeGuard([this] { windowActions_.FillModeList(); });
    const std::optional<AdoXmlTable> list = ReadListTable(QStringLiteral("db/modes.xml"));
    if (!list)
        return;
    const AdoXmlTable& table = *list;
    // Columns are found by name, so their order in the file is free, and a negative index means
    // absent. Only Mode is required: a row with Mode " FT8 " in a table without Report gives the
    // name "FT8" and an empty report.
    const int mode = table.ColumnIndex(QStringLiteral("Mode"));
    const int adif = table.ColumnIndex(QStringLiteral("Mode_ADIF"));
    const int report = table.ColumnIndex(QStringLiteral("Report"));
    if (mode < 0)
        throw DatabaseError(QStringLiteral("The mode list has no column Mode"));
    QList<ModeTable::Entry> entries;
    for (int row = 0; row < table.RowCount(); ++row) {
        const QString name = table.Value(row, mode).toString().trimmed();
        if (name.isEmpty())
            continue;
        entries.append({name, adif >= 0 ? table.Value(row, adif).toString().trimmed() : QString(),
                        report >= 0 ? table.Value(row, report).toString().trimmed() : QString()});
    }
    ModeTable::Merge(adm_.LogWorkQuery(), entries);
}

// Keeps one record per file name: a callbook downloaded again replaces its record, a new one is
// appended, and the whole list is written back.
void DownloadCommands::RegisterExtCallbook(const QString& fileName) {
    const QString path = DataFolder::Resolve(QString::fromLatin1(ExtCallbookFile::FileName));
    QList<TExtCallbookRecord> records;
    QString error;
    // A missing list file simply starts an empty list. One that exists but cannot be read must
    // stop here, or the write below would replace its records with the new one alone.
    if (QFileInfo::exists(path) && !ExtCallbookFile::Read(path, records, &error))
        throw DatabaseError(QStringLiteral("Cannot read %1: %2").arg(path, error));
    const QString name = QFileInfo(fileName).fileName();
    const QString title =
        name + QLatin1Char(' ') + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    bool found = false;
    for (TExtCallbookRecord& record : records) {
        QString known = record.Path;
        // QFileInfo splits at backslashes only on Windows, so they are turned round first:
        // "C:\Log\Calls.DAT" yields "Calls.DAT", which matches a downloaded "calls.dat" because
        // case is ignored.
        known.replace('\\', '/');
        if (QFileInfo(known).fileName().compare(name, Qt::CaseInsensitive) == 0) {
            // The whole record is replaced, so the title takes today's date and the path points to
            // the new file, even when the old one lay in another folder.
            record = {title, fileName};
            found = true;
            break;
        }
    }
    if (!found)
        records.append({title, fileName});
    if (!ExtCallbookFile::Write(path, records, &error))
        throw DatabaseError(error);
}

void DownloadCommands::ProxyClick() {
    TfmProxy dialog(host_.FormStorage1(), host_.Dialogs(), &window_);
    // The offset counts from the window's content area without its frame: with that corner at
    // (100, 50) the dialog is moved to (110, 60).
    dialog.move(window_.geometry().topLeft() + QPoint(10, 10));
    host_.Dialogs().ExecModal(dialog);
}

void DownloadCommands::Check_for_updatesClick() {
    checks_->CheckProgramUpdate(true);
}

void DownloadCommands::AddSteps(StepRegistry& steps) {
    // Started here, the checks go on from the event loop once the window is in use.
    steps.Add(StartupPlace::InternetUpdateCheck, [this] { checks_->CheckInternetUpdates(); });
}

// The service answers for the CtyDat list alone. A ListDownload is built over the same form
// storage just for this one reading and then dropped.
QString DownloadCommands::StoredUrl() const {
    ListDownload download(ListDownloadSpec::Of(ReferenceList::CtyDat), host_.FormStorage1(), *probe_);
    return download.StoredUrl();
}

QString DownloadCommands::StoredLastModified() const {
    ListDownload download(ListDownloadSpec::Of(ReferenceList::CtyDat), host_.FormStorage1(), *probe_);
    return download.StoredLastModified();
}

// The reply comes through the callback and not as a return value.
void DownloadCommands::AskServerLastModified(const QString& url, std::function<void(const QString&)> answer) {
    probe_->GetLastModified(url, std::move(answer));
}

// The caller's widget is ignored: the download window always gets the main window as its parent.
// Errors are shown by Reported, so the caller learns neither of a failure nor whether the window
// was accepted.
void DownloadCommands::OpenDownloadWindow(QWidget*) {
    Reported([this] { OpenListWindow(ReferenceList::CtyDat); });
}
