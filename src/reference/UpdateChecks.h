#pragma once

#include "reference/ListDownloadSpec.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class FormStorage;
class HttpClient;
class LastModifiedProbe;

// The checks for a newer program version and newer reference lists. Each
// keeps the day of the last declined offer as "_Date" under its own key, so
// an offer is not repeated the same day; a list is offered when the
// server's Last-Modified text differs from the one stored with the last
// download. The program never replaces itself: a newer version is offered
// by opening the project's download page. Every check answers through the
// event loop and calls its `done` once; nothing waits for a server.
class UpdateChecks : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> Online;
        std::function<void(const QString& text)> SplashLine;
        // Shows the list's download window modally; true when it completed.
        std::function<bool(ReferenceList list, bool autoStart)> OpenWindow;
        std::function<bool(const QString& question)> Confirm;
        std::function<void(const QString& text)> Inform;
        std::function<void(const QUrl& page)> OpenPage;
        std::function<QDate()> Today;
    };

    struct ListCheck {
        ReferenceList List;
        QString Switch;     // the global setup's box, "Automaticallycheckforupdates2"
        QString SplashText; // "Find new country list"
        QString Key;        // "FindNewPrefix"
        QString LocalFile;  // checked for presence; empty when none
        bool AutoStart = false;
    };

    static constexpr const char* SetupWindow = "TfmGlobalSetup";
    static constexpr const char* VersionSwitch = "Automaticallycheckforupdates1";
    // Settings of the main window: the update server and the download page.
    static constexpr const char* VersionServerSetting = "VersionServerURL";
    static constexpr const char* DownloadPageSetting = "DownloadPageURL";

    UpdateChecks(FormStorage& settings, LastModifiedProbe& probe, Hooks hooks, QObject* parent = nullptr);
    ~UpdateChecks() override;

    static const QList<ListCheck>& ListChecks();
    // "\Software\VORNIK_Zur3\<key>" of a check.
    static QString KeyPath(const QString& key);

    // The version check and then every list check, in their order.
    void CheckInternetUpdates(std::function<void()> done = {});
    void CheckList(const ListCheck& check, std::function<void()> done = {});
    void CheckProgramUpdate(bool manual, std::function<void()> done = {});
    bool IsRunning() const { return running_; }

    // Whether the global setup's box is checked; checked when never stored.
    bool SwitchOn(const QString& name) const;
    void SetSwitch(const QString& name, bool on);

private:
    void RunChain(int index, std::function<void()> done);
    QDate StoredDate(const QString& key) const;
    void WriteDate(const QString& key, const QDate& date);
    void AskVersion(const QString& reply, bool manual, const std::function<void()>& done);

    FormStorage& settings_;
    LastModifiedProbe& probe_;
    Hooks hooks_;
    std::unique_ptr<HttpClient> http_;
    bool running_ = false;
};
