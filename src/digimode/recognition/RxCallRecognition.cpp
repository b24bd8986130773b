/*
 * Takes the word just finished in a receive window through recognition and acts on the outcome.
 * RecognizeRxWord cuts the word from the last line, gathers the window's state for
 * RxWordRecognizer::Decide and carries out the returned actions. HoverAt joins the same path at
 * CheckCall, which asks CallCheck and refreshes the info line, icon and spectrum text. The CQ
 * timers report back through ShowCqMark. The remembered map, hover and spoken texts keep the same
 * call or text from being handled twice in a row.
 */
#include "digimode/recognition/RxCallRecognition.h"

#include "core/CallsignRules.h"
#include "digimode/handover/EntryPanelLink.h"
#include "digimode/handover/RxSelectionRules.h"
#include "digimode/recognition/RxWordRecognizer.h"
#include "digimode/speech/SpeechOutput.h"
#include "widgets/ColorRef.h"
#include "widgets/FormStorage.h"

#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextCursor>

namespace {

const QString kRecognitionSection = QStringLiteral("MMvari1");

// A CQ mark: a small filled circle with the channel's number.
QIcon CqIcon(int channel) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 140, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.drawText(picture.rect(), Qt::AlignCenter, QString::number(channel));
    return QIcon(picture);
}

// The status pictures: new band and mode, new band, new mode.
QPixmap StatusPicture(int status) {
    // Any other status gives a null pixmap, which leaves the icon label empty.
    const char* mark = status == 2 ? "BM" : status == 4 ? "B" : status == 3 ? "M" : nullptr;
    if (!mark)
        return {};
    QPixmap picture(22, 16);
    picture.fill(QColor(255, 255, 160));
    QPainter p(&picture);
    p.setPen(Qt::darkGreen);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.drawText(picture.rect(), Qt::AlignCenter, QLatin1String(mark));
    return picture;
}

} // namespace

RxCallRecognition::RxCallRecognition(FormStorage& storage, EntryPanelLink& entry, CallCheckSources& sources,
                                     QStringList& cache, QObject* parent)
    : QObject(parent), storage_(storage), entry_(entry), cache_(cache), sources_(sources), check_(sources, cache) {
    for (QAction* action : {&Speakreceivedtext1, &Speakreceivedcallsign1, &Worldmapmonitoring1}) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    Speakreceivedtext1.setObjectName(QStringLiteral("Speakreceivedtext1"));
    Speakreceivedcallsign1.setObjectName(QStringLiteral("Speakreceivedcallsign1"));
    Worldmapmonitoring1.setObjectName(QStringLiteral("Worldmapmonitoring1"));
    connect(&cqMarks_, &CqMarkTimers::MarkChanged, this, &RxCallRecognition::ShowCqMark);
}

bool RxCallRecognition::ContestMode() const {
    return storage_.ReadValue(kRecognitionSection, QStringLiteral("ContestMode"), false).toBool();
}

// Asked anew for each check, so there is no copy here to refresh after a settings change. The
// defaults of CallCheckColors serve as fallbacks, and Worked comes from the entry side instead of
// the storage.
CallCheckColors RxCallRecognition::Colors() const {
    CallCheckColors c;
    c.NewCountry = storage_.ReadValue(kRecognitionSection, QStringLiteral("NewcontryCBFontColor"), c.NewCountry).toInt();
    c.NewCountryOnBandOrMode =
        storage_.ReadValue(kRecognitionSection, QStringLiteral("NewcontryonbandormodeCBFontColor"), c.NewCountryOnBandOrMode)
            .toInt();
    c.NewCall = storage_.ReadValue(kRecognitionSection, QStringLiteral("NewcallCBFontColor"), c.NewCall).toInt();
    c.NewCallOnBandOrMode =
        storage_.ReadValue(kRecognitionSection, QStringLiteral("NewCallonbandormodeCBFontColor"), c.NewCallOnBandOrMode).toInt();
    c.Worked = entry_.GridFontColor();
    return c;
}

void RxCallRecognition::ShowCqMark(int channel, bool shown) {
    // The channel number doubles as the tab index; a timer whose channel has no tab is ignored.
    if (tabs_ && channel < tabs_->count())
        tabs_->setTabIcon(channel, shown ? CqIcon(channel) : QIcon());
}

void RxCallRecognition::MarkCall(QPlainTextEdit* window, qsizetype start, qsizetype length, int color) {
    // A cursor of its own on the document leaves the window's visible cursor and selection where
    // they are.
    QTextCursor cursor(window->document());
    cursor.setPosition(int(start));
    cursor.setPosition(int(start + length), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setForeground(ColorFromColorRef(color));
    // The receive text writes what follows in its own plain format.
    cursor.mergeCharFormat(format);
}

void RxCallRecognition::RecognizeRxWord(int channel, QPlainTextEdit* window) {
    if (!window)
        return;
    // Only the last line can hold the word: copying the whole window on every
    // word end would grow with the session.
    const QTextBlock last = window->document()->lastBlock();
    QString line = last.text();
    // One character replaces one character, so offsets in the line still fit the document, and
    // TakeWord can treat a soft break as a line start.
    line.replace(QChar::LineSeparator, QLatin1Char('\n'));
    RxWordRecognizer::WordEnd end = RxWordRecognizer::TakeWord(line);
    if (end.Skipped)
        return;
    // TakeWord counts from the start of the block, MarkCall from the start of the document: offset
    // 15 in a block at 1200 becomes 1215.
    end.Start += last.position();
    const bool hasTab = tabs_ && channel < tabs_->count() && channel < CqMarkTimers::kChannels;
    RxWordRecognizer::Situation s;
    s.Channel = channel;
    s.OwnCall = entry_.OwnCall();
    s.AutoCQ = AutoCQ();
    s.CQCalled = FCQCalled;
    s.ContestMode = ContestMode();
    s.SpeakText = Speakreceivedtext1.isChecked();
    s.SpeakCallsign = Speakreceivedcallsign1.isChecked();
    s.SpeechReady = speech_ && speech_->Ready();
    s.LastSpoken = FLastSpokenText;
    const RxWordRecognizer::Actions a = RxWordRecognizer::Decide(end.Word, s);
    if (a.MarkCq && hasTab)
        cqMarks_.Mark(channel);
    if (a.Recognised) {
        if (hasTab)
            tabs_->setTabText(channel, QString::number(channel) + QLatin1String(":  ") + end.Word);
        int color = 0;
        if (a.OwnCall) {
            // The own call is neither checked nor reported; it borrows the new-country colour.
            color = Colors().NewCountry;
        } else {
            // Lowering the flag limits the hand-over to the first call after a CQ; a second call
            // finds it down.
            if (a.ClearCQCalled)
                FCQCalled = false;
            if (a.StopAutoCq)
                StopAutoCQ();
            if (a.HandOver)
                entry_.HandOverCall(end.Word);
            color = CheckCall(end.Word, true).Color;
            ReportCandidate(end.Word);
        }
        // Comes after the check because that yields the colour. Upper-casing kept the word's
        // length, as word characters are plain ASCII, so its size still fits the text in the
        // window.
        MarkCall(window, end.Start, end.Word.size(), color);
    }
    if (!a.Speak.isEmpty()) {
        // Decide fills Speak only when SpeechReady was true, which needs a speech_ object, so the
        // pointer is not tested again.
        FLastSpokenText = a.Speak;
        speech_->Speak(a.Speak);
    }
}

void RxCallRecognition::ReportCandidate(const QString& call) {
    // While reporting is off, calls are not collected either, so after switching it on a call
    // needs two fresh decodes.
    if (!entry_.PskReporterOn())
        return;
    if (psk_.Collect(call))
        entry_.ReportToPskReporter(call, entry_.ModeText(), RxSelectionRules::ReporterFrequency(entry_.BandText()));
}

CallCheckResult RxCallRecognition::CheckCall(const QString& call, bool addToList) {
    CallCheckRequest request;
    request.Call = call;
    request.OwnCall = entry_.OwnCall();
    // Returns before the map, info line and icon are touched, so they keep showing the last other
    // call.
    if (request.Call == request.OwnCall.trimmed().toUpper())
        return {};
    request.BandText = entry_.BandText();
    request.Mode = entry_.ModeText();
    request.ContestMode = ContestMode();
    request.Today = QDate::currentDate();
    request.QsoDate = entry_.QsoDate();
    request.QsoTime = entry_.QsoTime();
    // The map follows received calls only while the panel's call field is blank. The call is
    // remembered even with monitoring off, so ticking the menu entry later does not show that same
    // call until another has come between.
    if (FMapCall != call && PanelCall().trimmed().isEmpty()) {
        FMapCall = call;
        if (Worldmapmonitoring1.isChecked())
            entry_.ShowCallOnMap(call);
    }
    const CallCheckResult result = check_.Check(request, Colors());
    // Only an answer from the cache puts the call on the list, that is, one already checked on
    // this band and mode. Contest mode bypasses the cache and so adds nothing here.
    if (result.FromCache && addToList && AddToCallsignList())
        entry_.AddToCallsignList(call, false);
    if (info_) {
        info_->setText(result.ShownCaption());
        QPalette palette = info_->palette();
        palette.setColor(QPalette::WindowText, ColorFromColorRef(result.Color));
        palette.setColor(QPalette::Window, QColor(0, 255, 0));
        info_->setPalette(palette);
        // The green set above becomes visible only when the country was worked; otherwise the
        // label stays unfilled.
        info_->setAutoFillBackground(result.Worked == 1);
    }
    if (icon_)
        icon_->setPixmap(StatusPicture(result.Status));
    // Without a band or mode the check said nothing new: the line stays. A contest
    // shows no notes.
    if (!result.BandModeMissing)
        SpectrumText(request.ContestMode ? QString() : sources_.FriendNote(call));
    // The callback is empty by default, and calling an empty std::function would throw.
    if (request.ContestMode && ContestChecked)
        ContestChecked(call, result);
    return result;
}

void RxCallRecognition::HoverAt(QPlainTextEdit* window, const QPoint& pos) {
    if (!window)
        return;
    const QTextCursor cursor = window->cursorForPosition(pos);
    const QTextBlock block = cursor.block();
    const QString line = block.text();
    const int at = cursor.positionInBlock();
    if (line.isEmpty() || at < 0 || at > line.size())
        return;
    // Grows the word in both directions from the pointer. With a word in columns 3 to 8 and the
    // pointer at 5, from ends at 3 and to at 9, one past the word.
    int from = at;
    while (from > 0 && RxWordRecognizer::IsWordChar(line[from - 1]))
        --from;
    int to = at;
    while (to < line.size() && RxWordRecognizer::IsWordChar(line[to]))
        ++to;
    const QString word = line.mid(from, to - from).trimmed().toUpper();
    // The last hovered call is skipped, so moving the mouse along one word does not repeat the
    // check and its log read.
    if (word.isEmpty() || !IsValidCallsign(word) || word == entry_.OwnCall().trimmed().toUpper() ||
        word == FHoverCall)
        return;
    // Passing false keeps a merely hovered call off the callsign list.
    CheckCall(word, false);
    FHoverCall = word;
}
