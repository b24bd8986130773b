#pragma once

#include "lookup/CallAnalysisHost.h"

#include <functional>

class EntryPanelHooks;
class NewQsoPanel;

// The new-QSO panel as the call analysis sees it: its fields, its timers and
// colours, the log grid through the panel's hooks and the save. The
// hand-overs to windows of other subsystems keep their empty defaults until
// those windows exist.
class PanelAnalysisHost : public CallAnalysisHost {
public:
    PanelAnalysisHost(NewQsoPanel& panel, EntryPanelHooks& hooks) : panel_(panel), hooks_(hooks) {}

    AnalysedEntry ReadEntry() const override;
    void WriteEntry(const AnalysedEntry& entry) override;
    void EnableShowImageTimer(bool enabled) override;
    void ReturnLogGridToLastRow() override;
    void CallInfoCleared(bool correspondentCleared) override;
    void SaveQso() override;
    void ShowStatusText(const QString& text) override;
    // The Name and QTH fields type in the layout of that index.
    void ActivateKeyboardLayout(int index) override;
    // The award value windows, once they exist.
    void CloseAwardsExWindow() override {
        if (CloseAwards)
            CloseAwards();
    }
    void ShowNewQsoAwards() override {
        if (ShowAwards)
            ShowAwards();
    }
    // The contest window and its plug-in, once they exist.
    std::optional<int> ContestRounds() override { return Rounds ? Rounds() : std::nullopt; }
    void FillContestContext(const ContestCallContext& context) override {
        if (FillContest)
            FillContest(context);
    }
    QString PluginGrabNumber() override { return GrabNumber ? GrabNumber() : QString(); }
    void HandReceivedNumber(const QString& number) override {
        if (ReceivedNumber)
            ReceivedNumber(number);
    }
    std::function<std::optional<int>()> Rounds;
    std::function<void(const ContestCallContext&)> FillContest;
    std::function<QString()> GrabNumber;
    std::function<void(const QString&)> ReceivedNumber;
    std::function<void()> CloseAwards;
    std::function<void()> ShowAwards;
    void SendToPstRotator(int azimuth, const QString& call, bool longPath) override;
    // The automation clients' Refresh event, once the automation objects exist.
    void NotifyAutomationClients(int what) override {
        if (NotifyAutomation)
            NotifyAutomation(what);
    }
    std::function<void(int)> NotifyAutomation;
    // The link library, once one is loaded.
    void NotifyLinkAllControls() override {
        if (NotifyLinkAll)
            NotifyLinkAll();
    }
    std::function<void()> NotifyLinkAll;

private:
    NewQsoPanel& panel_;
    EntryPanelHooks& hooks_;
};
