#pragma once

#include "contest/ContestPluginAbi.h"
#include "lookup/CallAnalysisHost.h"

#include <QLibrary>
#include <QList>
#include <QString>

#include <memory>

struct QsoRecord;

// Where the loaded plug-in finds the log: the three database files and the
// current log's table.
struct ContestPluginDatabases {
    QString LogDatabase;
    QString AwardsDatabase;
    QString Database;
    QString LogFileName;
};

// The own station of the open log, as the plug-in is told.
struct ContestPluginOwnStation {
    QString MyCall, MyContinent, MyPrefix, MyDXCCPrefix, MyCQZone, MyITUZone, MyGrid;
};

// One plug-in library the chooser lists.
struct ContestPluginListing {
    QString Name;
    QString FileName; // without folder
};

// The contest plug-in host: at most one plug-in loaded, only from the plug-in
// folder, only with a log open; the one context record of the program, filled
// by the call analysis, the save and the log opening. A plug-in runs inside
// the program: a crash in it ends the program, which no host can catch.
class ContestPluginHost {
public:
    explicit ContestPluginHost(QString pluginFolder);
    ~ContestPluginHost();
    ContestPluginHost(const ContestPluginHost&) = delete;
    ContestPluginHost& operator=(const ContestPluginHost&) = delete;

    const QString& PluginFolder() const { return folder_; }

    // The library fileName of the plug-in folder, when the name is a plain
    // file name whose resolved path (links followed) stays in the folder and
    // names a file; empty otherwise.
    QString PluginPath(const QString& fileName) const;

    // Loads the contest's plug-in (the contest's "Statistic"): nothing unless
    // logOpen, nothing is loaded yet, the path is accepted and the library
    // loads and exports _GetInfo; then _Run. True when a plug-in is loaded.
    bool LoadContestPlugin(const QString& fileName, const ContestPluginDatabases& databases, bool logOpen);
    // _Release and free the library; the dupe flag back to 0 in every case.
    void UnloadContestPlugin();

    bool IsLoaded() const { return library_ != nullptr; }
    QString Name() const { return name_; }
    QString FileName() const { return path_; }
    int RunResult() const { return runResult_; }
    bool ScoreChecksDupes() const { return info_.ScoreChecksDupes == 1; }

    // 0, "" and 0 without a plug-in or without the entry point.
    int PluginGetScore();
    QString PluginGrabNumber();
    int PluginAddQSO();

    // --- The context's writers ---------------------------------------------------
    void FillAnalysedCall(const ContestCallContext& call);
    void FillSavedQso(const QsoRecord& record);
    void FillOwnStation(const ContestPluginOwnStation& own);
    const ContestPluginContext& Context() const { return *context_; }

    // The plug-ins of the folder by name (libraries without _GetInfo left out).
    static QList<ContestPluginListing> ListPlugins(const QString& pluginFolder);
    // Text into a fixed field: UTF-8 cut to at most 255 bytes at a character boundary.
    static void CopyText(char* field, std::size_t size, const QString& text);
    template <std::size_t N> static void CopyText(char (&field)[N], const QString& text) {
        CopyText(field, N, text);
    }
    static double DayNumber(const QDate& date);

private:
    QString folder_;
    std::unique_ptr<QLibrary> library_;
    std::unique_ptr<ContestPluginContext> context_;
    ContestPluginInfo info_{};
    QString name_;
    QString path_;
    int runResult_ = 0;
    ContestPluginRelease release_ = nullptr;
    ContestPluginGetScore getScore_ = nullptr;
    ContestPluginGrabNumber grabNumber_ = nullptr;
    ContestPluginAddQso addQso_ = nullptr;
};
