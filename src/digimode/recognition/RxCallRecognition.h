#pragma once

#include "digimode/recognition/CallCheck.h"
#include "digimode/recognition/CqMarkTimers.h"
#include "digimode/recognition/PskReportCandidates.h"

#include <QAction>
#include <QLabel>
#include <QObject>
#include <QPointer>

#include <functional>

class EntryPanelLink;
class FormStorage;
class QPlainTextEdit;
class QTabWidget;
class SpeechOutput;

// Call recognition in the receive windows: each finished word is looked at
// once; a call is set bold in the colour of what the log knows of it, the
// info line tells its country, status and last contact, and after a CQ the
// first call on channel 0 goes into the entry panel. Runs on the user-
// interface thread inside the handling of a received character, and never
// lets other events in: received characters keep their order.
class RxCallRecognition : public QObject {
    Q_OBJECT
public:
    RxCallRecognition(FormStorage& storage, EntryPanelLink& entry, CallCheckSources& sources, QStringList& cache,
                      QObject* parent = nullptr);

    // The window's parts; any may be null.
    void SetTabs(QTabWidget* tabs) { tabs_ = tabs; }
    void SetInfo(QLabel* info, QLabel* statusIcon) {
        info_ = info;
        icon_ = statusIcon;
    }
    void SetSpeech(SpeechOutput* speech) { speech_ = speech; }
    void SetContestJudge(DigitalContestJudge* judge) { check_.SetContestJudge(judge); }

    // The menu check marks of the window (kept with it).
    QAction Speakreceivedtext1{QStringLiteral("Speak received text")};
    QAction Speakreceivedcallsign1{QStringLiteral("Speak received callsign")};
    QAction Worldmapmonitoring1{QStringLiteral("World map monitoring")};

    // The window's state the word end reads.
    bool FCQCalled = false;
    std::function<bool()> AutoCQ = [] { return false; };
    std::function<void()> StopAutoCQ = [] {};
    // The spectrum's text line under the call: the friend note, or nothing.
    std::function<void(const QString&)> SpectrumText = [](const QString&) {};
    // The QSO panel's call field, "cbAddCallsignList" and the contest panel's call field.
    std::function<QString()> PanelCall = [] { return QString(); };
    std::function<bool()> AddToCallsignList = [] { return false; };
    // Contest mode: the call was checked (the contest panel colours its field).
    std::function<void(const QString& call, const CallCheckResult& result)> ContestChecked;

    // A non-word character ends the word at the end of the receive window's text.
    void RecognizeRxWord(int channel, QPlainTextEdit* window);
    CallCheckResult CheckCall(const QString& call, bool addToList);
    // The call under the mouse pointer: its info line, icon and map position.
    void HoverAt(QPlainTextEdit* window, const QPoint& pos);
    // "Clear all" and the entry's clear: the marks and the last hovered call go.
    void ClearCqMarks() { cqMarks_.ClearAll(); }
    void ForgetHoverCall() { FHoverCall.clear(); }

    QString FMapCall;
    QString FHoverCall;
    QString FLastSpokenText;
    QString InfoCaption() const { return info_ ? info_->text() : QString(); }

private:
    CallCheckColors Colors() const;
    bool ContestMode() const;
    void ShowCqMark(int channel, bool shown);
    void MarkCall(QPlainTextEdit* window, qsizetype start, qsizetype length, int color);
    void ReportCandidate(const QString& call);

    FormStorage& storage_;
    EntryPanelLink& entry_;
    QStringList& cache_;
    CallCheckSources& sources_;
    CallCheck check_;
    CqMarkTimers cqMarks_;
    PskReportCandidates psk_;
    QPointer<QTabWidget> tabs_;
    QPointer<QLabel> info_;
    QPointer<QLabel> icon_;
    SpeechOutput* speech_ = nullptr;
};
