/*
 * Checks at start-up for a new program version and then for new reference lists, one after
 * another. CheckInternetUpdates() starts with the version; when that step reports done, RunChain()
 * walks the table of lists by index, going on from the callback of the step before. A step may end
 * at once or after a network answer, and in both cases it calls its done function to move the
 * chain on. Stored dates silence a question for the rest of a day, and running_ keeps a second
 * chain from starting.
 */
#include "reference/UpdateChecks.h"

#include "core/FileHelpers.h"
#include "core/ProgramVersion.h"
#include "platform/DataFolder.h"
#include "platform/HttpClient.h"
#include "platform/LastModifiedProbe.h"
#include "reference/ListDownload.h"
#include "widgets/FormStorage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace {

const QString kDateValue = QStringLiteral("_Date");
// A stored 0: the next start checks again.
const QDate kNoDate(1899, 12, 30);

QString MainWindow() {
    return QString::fromLatin1(ListDownload::SettingsWindow);
}

} // namespace

UpdateChecks::UpdateChecks(FormStorage& settings, LastModifiedProbe& probe, Hooks hooks, QObject* parent)
    : QObject(parent), settings_(settings), probe_(probe), hooks_(std::move(hooks)),
      http_(std::make_unique<HttpClient>()) {}

UpdateChecks::~UpdateChecks() = default;

// The row order is the order of the checks. The last text names a local file that must exist for
// the stored server date to count; rows with an empty one skip that test.
const QList<UpdateChecks::ListCheck>& UpdateChecks::ListChecks() {
    static const QList<ListCheck> checks = {
        {ReferenceList::Country, QStringLiteral("Automaticallycheckforupdates2"),
         QStringLiteral("Find new country list"), QStringLiteral("FindNewPrefix"), QString(), true},
        {ReferenceList::QslManagers, QStringLiteral("Automaticallycheckforupdates3"),
         QStringLiteral("Find new manager list"), QStringLiteral("FindNewManager"), QString(), true},
        {ReferenceList::Callbook, QStringLiteral("Automaticallycheckforupdates4"),
         QStringLiteral("Find new CallBook list"), QStringLiteral("FindNewCallBook"), QString(), false},
        {ReferenceList::Awards, QStringLiteral("Automaticallycheckforupdates5"),
         QStringLiteral("Find new Awards list"), QStringLiteral("FindAwards"), QString(), false},
        {ReferenceList::Modes, QStringLiteral("Automaticallycheckforupdates8"),
         QStringLiteral("Find new Mode list"), QStringLiteral("FindNewModeList"),
         QStringLiteral("db/modes.xml"), false},
        {ReferenceList::LotwUsers, QStringLiteral("Automaticallycheckforupdates6"),
         QStringLiteral("Find new LotW User list"), QStringLiteral("FindLotWUser"),
         QStringLiteral("Download/LoTW_Data.txt"), true},
        {ReferenceList::EqslUsers, QStringLiteral("Automaticallycheckforupdates7"),
         QStringLiteral("Find new eQSL User list"), QStringLiteral("FindeQSLWUser"),
         QStringLiteral("Download/AGMemberList.txt"), true},
    };
    return checks;
}

QString UpdateChecks::KeyPath(const QString& key) {
    return QStringLiteral("Software\\VORNIK_Zur3\\") + key;
}

// A switch never stored counts as on.
bool UpdateChecks::SwitchOn(const QString& name) const {
    return settings_.ReadValue(QString::fromLatin1(SetupWindow), name + QStringLiteral("_Checked"), true)
        .toBool();
}

void UpdateChecks::SetSwitch(const QString& name, bool on) {
    settings_.SaveValue(QString::fromLatin1(SetupWindow), name + QStringLiteral("_Checked"), on);
}

// A missing date reads as kNoDate, which does not equal today, so the check goes ahead.
QDate UpdateChecks::StoredDate(const QString& key) const {
    return settings_.Store().ReadDate(KeyPath(key), kDateValue).value_or(kNoDate);
}

void UpdateChecks::WriteDate(const QString& key, const QDate& date) {
    settings_.Store().WriteDate(KeyPath(key), kDateValue, date);
}

// done may be empty. It is called at once when a chain is already running or there is no
// connection, otherwise after the last list, unless this object is gone first.
void UpdateChecks::CheckInternetUpdates(std::function<void()> done) {
    if (running_) {
        if (done)
            done();
        return;
    }
    running_ = true;
    hooks_.SplashLine(QStringLiteral("Find in the Internet"));
    if (!hooks_.Online()) {
        running_ = false;
        if (done)
            done();
        return;
    }
    CheckProgramUpdate(false, [this, done = std::move(done)] { RunChain(0, done); });
}

// Indexes 0 to 6 are the lists; index 7 ends the chain and clears running_. Going on from the
// callback means that two lists of a chain do not have a probe or a window open together.
void UpdateChecks::RunChain(int index, std::function<void()> done) {
    if (index >= ListChecks().size()) {
        running_ = false;
        if (done)
            done();
        return;
    }
    CheckList(ListChecks()[index], [this, index, done = std::move(done)] { RunChain(index + 1, done); });
}

// Each way out has to call finish, or the chain stops and running_ stays set; the exception is an
// answer that finds this object gone.
void UpdateChecks::CheckList(const ListCheck& check, std::function<void()> done) {
    const auto finish = [done] {
        if (done)
            done();
    };
    if (check.List == ReferenceList::Callbook)
        hooks_.SplashLine(check.SplashText);
    if (!SwitchOn(check.Switch) || !hooks_.Online())
        return finish();
    hooks_.SplashLine(check.SplashText);
    if (StoredDate(check.Key) == hooks_.Today())
        return finish();
    const ListDownloadSpec& spec = ListDownloadSpec::Of(check.List);
    // Without the local file any server date counts as new.
    if (!check.LocalFile.isEmpty() && !QFileInfo::exists(DataFolder::Resolve(check.LocalFile)))
        settings_.SaveValue(MainWindow(), spec.LastModifiedSetting, QString());
    const QString url = settings_.ReadValue(MainWindow(), spec.UrlSetting, spec.DefaultUrl).toString();
    if (url.trimmed().isEmpty())
        return finish();
    QPointer<UpdateChecks> guard(this);
    probe_.GetLastModified(url, [this, guard, check, finish](const QString& serverDate) {
        if (!guard)
            return;
        const ListDownloadSpec& spec = ListDownloadSpec::Of(check.List);
        // Read again at the answer, so it includes the clearing done above for a missing local
        // file.
        const QString stored =
            settings_.ReadValue(MainWindow(), spec.LastModifiedSetting, QString()).toString();
        // No server date leaves the stored day untouched, so the next start asks again.
        if (serverDate.trimmed().isEmpty() || serverDate == stored)
            return finish();
        const bool completed = hooks_.OpenWindow(check.List, check.AutoStart);
        // A completed download clears the day, so the next start compares dates again. A window
        // left on 5 May stores 5 May: further starts that day skip this list, and one on 6 May
        // asks again.
        WriteDate(check.Key, completed ? kNoDate : hooks_.Today());
        finish();
    });
}

// A manual check passes over the switch and the stored day, and it tells the user about a missing
// server address, a failed request or no newer version; the start-up check keeps quiet about
// these.
void UpdateChecks::CheckProgramUpdate(bool manual, std::function<void()> done) {
    const auto finish = [done] {
        if (done)
            done();
    };
    const QString versionSwitch = QString::fromLatin1(VersionSwitch);
    if (!manual && !SwitchOn(versionSwitch))
        return finish();
    if (!hooks_.Online())
        return finish();
    hooks_.SplashLine(QStringLiteral("Find new version"));
    if (!manual && StoredDate(QStringLiteral("FindNewVersion")) == hooks_.Today())
        return finish();
    const QString server =
        settings_.ReadValue(MainWindow(), QString::fromLatin1(VersionServerSetting), QString())
            .toString()
            .trimmed();
    if (server.isEmpty()) {
        if (manual)
            hooks_.Inform(QStringLiteral("The address of the update server is not set"));
        return finish();
    }
    QString url = server;
    while (url.endsWith('/'))
        url.chop(1);
    url += QStringLiteral("/versioninfo/getvirsion.php?programname=vornik_vuz5");
    if (!url.contains(QLatin1String("://")))
        url.prepend(QStringLiteral("https://"));
    QPointer<UpdateChecks> guard(this);
    http_->Get(url, [this, guard, manual, finish](const HttpResult& result) {
        if (!guard)
            return;
        // No answer: the start-up stays quiet and asks again next time.
        if (!result.Ok) {
            if (manual)
                hooks_.Inform(QStringLiteral("The update server did not answer: %1").arg(result.Error));
            return finish();
        }
        AskVersion(result.BodyText(), manual, finish);
    });
}

void UpdateChecks::AskVersion(const QString& reply, bool manual, const std::function<void()>& done) {
    const QString versionSwitch = QString::fromLatin1(VersionSwitch);
    const ProgramVersion own = ProgramVersion::Parse(ProgramVersionText());
    const VersionReply answer = VersionReply::Parse(reply);
    const bool newer = ProgramVersion::Parse(answer.Version.trimmed()).IsNewerThan(own);
    if (newer) {
        const QString question =
            QStringLiteral("Found new version: %1, build (%2)").arg(answer.Version, answer.BuildText) +
            QStringLiteral(" Download now?");
        // Yes stores no day, so the next start checks again; no stores today, which silences the
        // start-up check until tomorrow.
        if (hooks_.Confirm(question)) {
            SetSwitch(versionSwitch, true);
            WriteDate(QStringLiteral("FindNewVersion"), kNoDate);
            const QString page =
                settings_.ReadValue(MainWindow(), QString::fromLatin1(DownloadPageSetting), QString())
                    .toString();
            if (!page.trimmed().isEmpty())
                hooks_.OpenPage(QUrl::fromUserInput(page.trimmed()));
            else
                hooks_.Inform(QStringLiteral("The address of the download page is not set"));
        } else {
            WriteDate(QStringLiteral("FindNewVersion"), hooks_.Today());
        }
    } else if (manual) {
        // Yesterday's date does not block today's check: a manual check on 5 May stores 4 May, and
        // a start later that day still asks the server.
        WriteDate(QStringLiteral("FindNewVersion"), hooks_.Today().addDays(-1));
        SetSwitch(versionSwitch, true);
        hooks_.Inform(QStringLiteral("There is no new version at this time"));
    }
    // Called without a test because the function passed in by CheckProgramUpdate() does its own.
    done();
}
