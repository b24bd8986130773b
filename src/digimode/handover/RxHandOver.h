#pragma once

#include "digimode/handover/DigitalQsoPanel.h"
#include "digimode/handover/EntryPanelLink.h"
#include "digimode/recognition/AdmCallCheckSources.h"
#include "digimode/recognition/RxCallRecognition.h"
#include "digimode/window/CallRecogniser.h"
#include "lookup/PreviousContactsStrip.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QPlainTextEdit;
class SpeechOutput;
class TAdm;
class DigitalWindowFrame;

// The way received text reaches the entry panel: call recognition in the
// receive windows, their popup menu ("Put in the ..."), the click capture of
// contest mode, the call under the mouse, the QSO panel and the info line.
// Attached to an open digital-mode window; goes with it.
class RxHandOver : public QObject, public CallRecogniser {
    Q_OBJECT
public:
    RxHandOver(DigitalWindowFrame& window, EntryPanelLink& entry, TAdm& adm);
    ~RxHandOver() override;

    // The contest panel, when one is attached.
    struct ContestHooks {
        std::function<QString()> Call;
        std::function<void(const QString&)> PutCallsign;
        std::function<QString(const QString&)> NormalizeReceivedNumber;
        std::function<void(const QString&)> SetNumber;
        std::function<void(const QString&, const CallCheckResult&)> CallChecked;
        std::function<void(DigitalContestJudge*)> UseJudge;
    };
    void SetContest(ContestHooks hooks, DigitalContestJudge* judge);

    RxCallRecognition& Recognition() { return recognition_; }
    // Owned by the window, which places them.
    DigitalQsoPanel& QsoPanel() { return *qsoPanel_; }
    QLabel& InfoLabel;
    QLabel& PreviousGridImage;
    // The previous contacts of the entered call, as the main window's strip shows them.
    PreviousContactsStrip& PreviousGrid;
    QMenu RxWindowMenu;
    QAction RxWindowCallsign2{QStringLiteral("Put in the Callsign")};
    QAction RxWindowNumber1{QStringLiteral("Put in the Number")};
    QAction RxWindowName1{QStringLiteral("Put in the Name")};
    QAction RxWindowQTH1{QStringLiteral("Put in the QTH")};
    QAction Grid1{QStringLiteral("Put in the Grid")};
    QAction RxWindowRSTrcrv{QStringLiteral("Put in the RST rcvr")};
    QAction RxWindowRSTsent1{QStringLiteral("Put in the RST sent")};
    QAction RxWindowInfo{QStringLiteral("Put in the Info QSO")};
    QAction PutintheOwnerfreq{QStringLiteral("Put in the Owner freq (SWL)")};
    QAction RxWindowSQLVia1{QStringLiteral(" Put in the QSL Via")};
    QAction RxWindowIOTA{QStringLiteral("Put in the IOTA")};
    QAction RxWindowState{QStringLiteral("Put in the State")};
    QAction SendTelnetSpot1{QStringLiteral("Send spot telnet")};
    QAction RxWindowCopy1{QStringLiteral("Copy")};
    QAction CopytoFreqlist1{QStringLiteral("Add to Call-sign list")};
    QAction AddCallsigntoSpotMaster1{QStringLiteral("Add Call-sign to \"Spot Master\"")};
    QAction RxWindowsClearAll{QStringLiteral("Clear Channel")};
    QAction gggggg{QStringLiteral("Clear all")};
    QAction Espeak1{QStringLiteral("espeak-ng")};

    // CallRecogniser
    void RecognizeRxWord(int channel) override;
    void SetCqCalled(bool called) override { recognition_.FCQCalled = called; }
    void RxWindowCleared() override;

    // The selection of the active page's receive window, trimmed.
    QString Selection() const;
    // Enables the items for the selection; stops AutoCQ first.
    void RxWindowMenuPopup();
    void RxWindowMouseUp(const QPoint& globalPos);
    void PutInCallsign(const QString& text);
    // The last saved contact's call, reports, name and QTH back into the entry panel.
    void LogGridDblClick();
    void ClearAll();

    // The transmit side's AutoCQ and focus, when one is attached.
    std::function<bool()> AutoCQ = [] { return false; };
    std::function<void()> StopAutoCQ = [] {};
    std::function<void()> FocusTxWindow = [] {};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void BindRxWindows();
    void PutIn(int field, const QString& text);
    // Writes an entry field; the QSO panel shows the reports, name and QTH as written.
    void WriteField(EntryPanelLink::Field field, const QString& text);
    void CommonEnd();
    bool ContestMode() const;
    QPlainTextEdit* ActiveWindow() const;

    DigitalWindowFrame& window_;
    EntryPanelLink& entry_;
    AdmCallCheckSources sources_;
    RxCallRecognition recognition_;
    DigitalQsoPanel* qsoPanel_;
    ContestHooks contest_;
    QList<QPointer<QPlainTextEdit>> bound_;
};
