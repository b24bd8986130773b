#pragma once

#include "lookup/CallAnalysisHost.h"

#include <functional>

class EntryPanelHooks;

// The new-QSO panel as the call analysis sees it: the log grid through the
// panel's hooks, and the hand-overs to windows of other subsystems, which keep
// their empty defaults until those windows exist. The panel's own fields,
// timers and save are answered by the panel (NewQsoPanel.cpp).
class PanelAnalysisHost : public CallAnalysisHost {
public:
    explicit PanelAnalysisHost(EntryPanelHooks& hooks) : hooks_(hooks) {}

    void ReturnLogGridToLastRow() override;
    void CallInfoCleared(bool correspondentCleared) override;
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
    // The world map, once the main window has one.
    void ShowStation(const QString& call, const GeoPosition& dx, const QString& secondCall,
                     const GeoPosition& second) override {
        if (ShowOnMap)
            ShowOnMap(call, dx, secondCall, second);
    }
    std::function<void(const QString&, const GeoPosition&, const QString&, const GeoPosition&)> ShowOnMap;

private:
    EntryPanelHooks& hooks_;
};
