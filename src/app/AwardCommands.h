#pragma once

#include "awards/TfmAwardsExNewQSO.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class AwardsPanel;
class NewQsoAwards;
class TAdm;
class TerritoryFinder;
class TfmAwardsList;
class MainWindowHost;
struct MainWindowControls;
struct MainWindowState;
struct MainMenuItems;
class QMainWindow;
class TfmEditQso;
class QDialog;
class QLabel;
class QMenu;

// The award functions of the main window: the "Awards" menu, the "..." button
// of the call field that opens the entered contact's award values, the
// automatic filling of those values at each analysed call, and their storing
// when the contact is saved.
class AwardCommands : public QObject {
    Q_OBJECT
public:
    AwardCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                  MainWindowState& windowState, MainMenuItems& menuItems, const TerritoryFinder& finder);
    ~AwardCommands() override;

    QAction ShowAwardsExPanel;
    // Beside the entry's check boxes, owned by the window.
    QPointer<QCheckBox> Autoshowawardslist;
    QAction Awardslist1; // in "Awards manager"
    QAction AwardsSubmission;

    // Asks for the award label's colour; nullopt on Cancel. Tests answer it.
    std::function<std::optional<QColor>(const QColor& current)> ChooseLabelColor;
    // The award label shows its text in the operator's colour.
    static void PaintAwardLabel(QLabel& label, const QColor& color);

    // The menu "Awards" and its sub-menu "Awards manager", made on first use
    // so that every award window can put its items there.
    static QMenu& AwardsMenu(QMainWindow& window);
    static QMenu& AwardsManagerMenu(QMainWindow& window);

    // Fills the entered contact's values when automatic showing is on and
    // the correspondent's data may change.
    void ShowNewQsoAwards();
    void ShowAwardsExPanelClick();
    void CloseAwardsExWindow();
    // A downloaded award list the operator agreed to take in: its award is
    // updated, or added when no award has its description.
    void StartAwardFileImport(const QString& fileName);
    TfmAwardsExNewQSO* AwardsExWindow() const { return valueWindow_; }
    NewQsoAwards& Awards() { return *awards_; }
    AwardsPanel* Panel() const { return panel_; }
    // The panel follows the contact the log grid stands on.
    void ShowLogQsoAwards(qint64 key);
    // While a contact is edited the panel is in the edit dialog and follows its contact.
    void MoveAwardsPanelInto(QDialog& editDialog);
    void RestoreAwardsPanel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillNewQsoAwards();
    void DiplomLabelClick();
    void ShowGlyph(bool show);
    void PlaceAutoShowBox();
    void Awardslist1Click();
    void AwardsSubmissionClick();
    void BuildPanel();
    void StoreLogQsoMemo(qint64 key, const QString& memo);
    // Long award work runs in the progress window, which Esc stops.
    void RunAsJob(int job, const std::function<void()>& routine);
    bool StopRequested(int done, int total);
    void RunListJobs(TfmAwardsList& list);

    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainWindowState& windowState_;
    MainMenuItems& menuItems_;
    const TerritoryFinder& finder_;
    NewQsoAwards* awards_;
    AwardsPanel* panel_ = nullptr;
    QPointer<TfmAwardsExNewQSO> valueWindow_;
    QPointer<QWidget> report_;
    QPointer<TfmEditQso> editDialog_;
    QPointer<QWidget> panelHome_;
};
