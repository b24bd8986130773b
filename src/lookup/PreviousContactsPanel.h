#pragma once

#include "core/SharedRecords.h"
#include "lookup/PreviousContactsDisplay.h"
#include "lookup/PreviousQsoModel.h"
#include "lookup/PreviousQsoSearch.h"
#include "lookup/WorkedStatusSettings.h"
#include "lookup/WorkedStatusView.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QWidget>

#include <functional>

class ColorButton;
class FormStorage;
class LogSetWorkedIndex;
class PreviousContactsStrip;
class QTableView;
class TAdm;

// The previous contacts and the worked status of the entered call under the
// entry: the summary strip with its new-band/new-mode mark, the rows of the
// previous-contacts grid, the award label with the new-country, new-band,
// new-mode and confirm images, the light Qinfo and its two legend colours.
// The earlier contacts are read from the log set; the worked status comes
// from the log set's worked index, never from the log.
class PreviousContactsPanel : public QWidget, public PreviousContactsDisplay {
    Q_OBJECT
public:
    // What the panel reads of the entry and the log grid.
    struct EntryFields {
        std::function<QString()> Calling;
        std::function<QString()> Band; // band or frequency text
        std::function<QString()> Mode;
        std::function<QString()> DxPrefix;
        std::function<QColor()> CallingColor; // the call field's background
        std::function<QString()> LogRowCall;  // call of the log grid's current row
    };

    static constexpr const char* kWindow = "TfmEditNewQso";

    PreviousContactsPanel(TAdm& adm, FormStorage& storage, EntryFields entry, QWidget* parent = nullptr);

    // The open log set's worked index; without one the worked status shows nothing.
    void SetWorkedIndex(LogSetWorkedIndex* index) { worked_ = index; }
    ~PreviousContactsPanel() override;

    // --- PreviousContactsDisplay -------------------------------------------------
    void FindPreviousQsos(const QString& call, bool showPage) override;
    void ClosePreviousQsos() override;
    std::optional<PreviousQso> CurrentPreviousQso() const override;
    // The analysis's request: active, it turns the display on for every later
    // band or mode change.
    void ShowWorkedStatus(bool active, const QString& call) override;

    // The band or mode field changed: the display follows for the entered call,
    // once an analysis has shown it.
    void EntryBandOrModeChanged();

    // The worked status of the call's country on the band (MHz text) and mode;
    // worked is 1 when the country was worked, but not on both. A new country
    // while no worked index is set.
    int GetDxccWorkedStatus(const QString& band, const QString& mode, int& worked, const QString& call);
    // "QSL" in Confirmed when the country is confirmed under the menu's choices.
    TQSLinfo GetDxccConfirmStatus(const QString& band, const QString& mode, const QString& call);

    // Shows the model in the main window's previous-contacts grid, with its
    // default hidden columns, header sorting and the "Locate in  the Log" item.
    void AttachGrid(QTableView& grid);
    void SetQslColors(const QslColorSettings& settings, int gridColorRef, int textColorRef = -1);
    void SetCurrentRow(int row);

    PreviousQsoModel& Model() { return model_; }
    WorkedStatusSettings& Settings() { return settings_; }
    const WorkedStatusView& ShownStatus() const { return shown_; }
    bool WorkedShown() const { return FWorkedShown; }

    // --- Controls ------------------------------------------------------------------
    QCheckBox Findalllog;
    QLabel PreviousGridImage;
    QLabel PreviousGridLabel;
    PreviousContactsStrip* PreviousGrid = nullptr;
    QLabel DiplomLabel;
    QLabel NewCall;
    QLabel NewMode;
    QLabel NewBand;
    QLabel Confirm;
    QLabel Qinfo;
    ColorButton* Shape1 = nullptr; // "QSL is needed"
    ColorButton* Shape2 = nullptr; // "A new country in BM"
    QLabel Label51;
    QLabel Label52;
    QAction LocateInLog; // "Locate in  the Log"

signals:
    // The grid's page is to be shown.
    void PreviousPageRequested();
    // The grid is to show this row as its current one.
    void CurrentRowChosen(int row);
    // "Locate in  the Log": the log grid goes to the contact with this key.
    void LocateInLogRequested(qint64 unUsedIndex);

private:
    void BuildLayout();
    void RestoreLegendColors(FormStorage& storage);
    void FindalllogClick();
    void ShowWorked(bool active, const QString& call);
    void ApplyView(const WorkedStatusView& view);
    void ShowMark(int image, const QString& mark);
    void RefreshStrip();
    void UpdateLocateItem();

    TAdm& adm_;
    LogSetWorkedIndex* worked_ = nullptr;
    EntryFields entry_;
    WorkedStatusSettings settings_;
    PreviousQsoModel model_;
    bool open_ = false;
    int current_ = -1;
    bool FWorkedShown = false;
    WorkedStatusView shown_;
};
