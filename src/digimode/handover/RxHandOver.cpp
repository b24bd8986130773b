#include "digimode/handover/RxHandOver.h"

#include "data/TAdm.h"
#include "digimode/handover/EntryPanelLink.h"
#include "digimode/handover/RxSelectionRules.h"
#include "digimode/window/DigitalWindowFrame.h"
#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/LastQsoGrid.h"
#include "digimode/window/SpeechEngine.h"
#include "widgets/FormStorage.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

const QString kHandOverSection = QStringLiteral("MMvari1");

} // namespace

RxHandOver::RxHandOver(DigitalWindowFrame& window, EntryPanelLink& entry, TAdm& adm)
    : QObject(&window), InfoLabel(*new QLabel(&window.Panel1)),
      PreviousGridImage(*new QLabel(&window.Panel1)),
      PreviousGrid(*new PreviousContactsStrip(&window.Panel1)), window_(window), entry_(entry), sources_(adm),
      recognition_(window.Host().Storage(), entry, sources_, adm.CallStatusCache),
      qsoPanel_(new DigitalQsoPanel(entry, &window.MacroPanel)) {
    InfoLabel.setObjectName(QStringLiteral("InfoLabel"));
    PreviousGridImage.setObjectName(QStringLiteral("PreviousGridImage"));
    PreviousGridImage.setFixedSize(24, 16);
    // A row of its own above the tabs, and the previous contacts under the last-contact line.
    QVBoxLayout& receive = window.ReceivePlace();
    auto* info = new QHBoxLayout;
    info->addWidget(&PreviousGridImage);
    info->addWidget(&InfoLabel, 1);
    receive.insertLayout(0, info);
    receive.insertWidget(receive.indexOf(&window.LogGrid) + 1, &PreviousGrid);
    connect(&window.LogGrid, &QTableWidget::cellDoubleClicked, this, &RxHandOver::LogGridDblClick);
    window.MacroPlace().insertWidget(0, qsoPanel_);
    qsoPanel_->FillFromEntry();
    qsoPanel_->setVisible(!ContestMode());
    qsoPanel_->FocusTxWindow = [this] { FocusTxWindow(); };
    connect(&qsoPanel_->CallsignListBT, &QToolButton::clicked, this,
            [this] { entry_.ToggleCallsignList(); });

    StopAutoCQ = [&window] { window.Transmit().StopAutoCQ(); };
    FocusTxWindow = [&window] {
        if (auto* tx = window.TxWindowPanel.findChild<QPlainTextEdit*>())
            tx->setFocus();
    };
    recognition_.SetTabs(&window.PageControl);
    recognition_.SetInfo(&InfoLabel, &PreviousGridImage);
    recognition_.AutoCQ = [this] { return AutoCQ(); };
    recognition_.StopAutoCQ = [this] { StopAutoCQ(); };
    recognition_.PanelCall = [this] { return qsoPanel_->Callsing1.text(); };
    recognition_.AddToCallsignList = [this] { return qsoPanel_->cbAddCallsignList.isChecked(); };
    recognition_.SpectrumText = [&window](const QString& text) {
        window.XMMVView1.Picture().ViewText[1] = text;
        window.XMMVView1.update();
    };
    window.Voice1.addAction(&recognition_.Speakreceivedtext1);
    window.Voice1.addAction(&recognition_.Speakreceivedcallsign1);
    window.Voice1.addSeparator();
    Espeak1.setCheckable(true);
    Espeak1.setObjectName(QStringLiteral("Espeak1"));
    window.Voice1.addAction(&Espeak1);
    connect(&Espeak1, &QAction::toggled, this, [this](bool on) {
        SpeechEngine& speech = window_.Host().Speech();
        recognition_.SetSpeech(on && speech.CreateSpeech() == 0 ? &speech : nullptr);
    });
    window.Options1.addAction(&recognition_.Worldmapmonitoring1);
    FormStorage& storage = window.Host().Storage();
    for (QAction* mark : {&recognition_.Speakreceivedtext1, &recognition_.Speakreceivedcallsign1,
                          &recognition_.Worldmapmonitoring1, &Espeak1}) {
        mark->setChecked(storage.ReadValue(QStringLiteral("fmMMvari"), mark->objectName() + QLatin1String("_Checked"),
                                           mark->isChecked())
                             .toBool());
        connect(mark, &QAction::toggled, this, [&storage, mark](bool on) {
            storage.SaveValue(QStringLiteral("fmMMvari"), mark->objectName() + QLatin1String("_Checked"), on);
        });
    }
    entry_.CallingChanged = [this](const QString& call) { qsoPanel_->CallingChanged(call); };

    BuildMenu();
    BindRxWindows();
    // The receive side may put windows of its own in place before the window shows.
    window.installEventFilter(this);
    window.SetCallRecogniser(this);
}

void RxHandOver::BindRxWindows() {
    for (QPlainTextEdit* rx : window_.RxWindow) {
        if (!rx || bound_.contains(rx))
            continue;
        bound_.append(rx);
        rx->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(rx, &QWidget::customContextMenuRequested, this, [this, rx](const QPoint& pos) {
            RxWindowMenuPopup();
            RxWindowMenu.popup(rx->mapToGlobal(pos));
        });
        rx->viewport()->setMouseTracking(true);
        rx->viewport()->installEventFilter(this);
    }
}

// Goes with the window, which forgets its recogniser itself.
RxHandOver::~RxHandOver() {
    entry_.CallingChanged = nullptr;
}

bool RxHandOver::ContestMode() const {
    return window_.Host().Storage().ReadValue(kHandOverSection, QStringLiteral("ContestMode"), false).toBool();
}

void RxHandOver::SetContest(ContestHooks hooks, DigitalContestJudge* judge) {
    contest_ = std::move(hooks);
    recognition_.SetContestJudge(judge);
    recognition_.ContestChecked = contest_.CallChecked;
}

void RxHandOver::RxWindowCleared() {
    InfoLabel.clear();
    recognition_.FHoverCall.clear();
    recognition_.FMapCall.clear();
}

void RxHandOver::RecognizeRxWord(int channel) {
    if (channel >= 0 && channel < DigitalWindowFrame::kRxWindows)
        recognition_.RecognizeRxWord(channel, window_.RxWindow[size_t(channel)]);
}

QPlainTextEdit* RxHandOver::ActiveWindow() const {
    const int page = window_.PageControl.currentIndex();
    return page >= 0 && page < DigitalWindowFrame::kRxWindows ? window_.RxWindow[size_t(page)] : nullptr;
}

QString RxHandOver::Selection() const {
    const QPlainTextEdit* rx = ActiveWindow();
    return rx ? rx->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char(' ')).trimmed()
              : QString();
}

void RxHandOver::BuildMenu() {
    RxWindowMenu.setObjectName(QStringLiteral("RxWindowMenu"));
    using F = EntryPanelLink::Field;
    const std::pair<QAction*, int> items[] = {
        {&RxWindowCallsign2, -1},           {&RxWindowNumber1, -2},        {&RxWindowName1, int(F::Name)},
        {&RxWindowQTH1, int(F::QTH)},        {&Grid1, int(F::mGrid)},       {&RxWindowRSTrcrv, int(F::Reportrcvd)},
        {&RxWindowRSTsent1, int(F::Reportsent)}, {&RxWindowInfo, int(F::MNotesForQSO)},
        {&PutintheOwnerfreq, int(F::eWorked)},   {&RxWindowSQLVia1, int(F::SQLVia)},
        {&RxWindowIOTA, int(F::IOTA)},       {&RxWindowState, int(F::State)},
    };
    for (const auto& [action, field] : items) {
        RxWindowMenu.addAction(action);
        connect(action, &QAction::triggered, this, [this, field = field] { PutIn(field, Selection()); });
    }
    RxWindowCallsign2.setObjectName(QStringLiteral("RxWindowCallsign2"));
    RxWindowNumber1.setObjectName(QStringLiteral("RxWindowNumber1"));
    RxWindowName1.setObjectName(QStringLiteral("RxWindowName1"));
    Grid1.setObjectName(QStringLiteral("Grid1"));
    RxWindowRSTrcrv.setObjectName(QStringLiteral("RxWindowRSTrcrv"));
    RxWindowRSTsent1.setObjectName(QStringLiteral("RxWindowRSTsent1"));
    RxWindowMenu.addSeparator();
    RxWindowMenu.addAction(&SendTelnetSpot1);
    connect(&SendTelnetSpot1, &QAction::triggered, this, [this] {
        entry_.SendTelnetSpot(entry_.OwnCall(), RxSelectionRules::SpotText(Selection()),
                              RxSelectionRules::SpotFrequency(entry_.BandText()));
        CommonEnd();
    });
    RxWindowMenu.addAction(&RxWindowCopy1);
    connect(&RxWindowCopy1, &QAction::triggered, this, [this] {
        QApplication::clipboard()->setText(Selection());
        CommonEnd();
    });
    RxWindowMenu.addAction(&CopytoFreqlist1);
    connect(&CopytoFreqlist1, &QAction::triggered, this, [this] {
        entry_.AddToCallsignList(Selection(), true);
        CommonEnd();
    });
    RxWindowMenu.addAction(&AddCallsigntoSpotMaster1);
    connect(&AddCallsigntoSpotMaster1, &QAction::triggered, this, [this] {
        entry_.AddOwnSpot(Selection());
        CommonEnd();
    });
    RxWindowMenu.addSeparator();
    RxWindowMenu.addAction(&RxWindowsClearAll);
    connect(&RxWindowsClearAll, &QAction::triggered, this, [this] {
        if (QPlainTextEdit* rx = ActiveWindow())
            rx->clear();
    });
    RxWindowMenu.addAction(&gggggg);
    connect(&gggggg, &QAction::triggered, this, &RxHandOver::ClearAll);
}

void RxHandOver::RxWindowMenuPopup() {
    if (AutoCQ()) {
        StopAutoCQ();
        window_.Engine().SetbTX(false);
    }
    const QString s = Selection().toUpper();
    for (QAction* action : RxWindowMenu.actions())
        action->setEnabled(!s.isEmpty());
    const bool report = RxSelectionRules::ReportItemsEnabled(s);
    RxWindowRSTrcrv.setEnabled(report);
    RxWindowRSTsent1.setEnabled(report);
    Grid1.setEnabled(RxSelectionRules::GridItemEnabled(s));
    RxWindowsClearAll.setEnabled(true);
    gggggg.setEnabled(true);
    RxWindowNumber1.setEnabled(ContestMode());
    CopytoFreqlist1.setEnabled(entry_.CallsignListOpen());
}

void RxHandOver::RxWindowMouseUp(const QPoint& globalPos) {
    const QString selection = Selection();
    if (selection.isEmpty())
        return;
    FormStorage& storage = window_.Host().Storage();
    const auto target = RxSelectionRules::ForClick(
        selection, ContestMode(),
        storage.ReadValue(kHandOverSection, QStringLiteral("ContestModeAutoCallsign"), false).toBool(),
        storage.ReadValue(kHandOverSection, QStringLiteral("ContestModeAutoFindCallsign"), false).toBool(),
        contest_.Call ? contest_.Call() : QString());
    switch (target) {
    case RxSelectionRules::ClickTarget::Callsign:
        PutIn(-1, selection);
        break;
    case RxSelectionRules::ClickTarget::Number:
        PutIn(-2, selection);
        break;
    case RxSelectionRules::ClickTarget::Menu:
        RxWindowMenuPopup();
        RxWindowMenu.popup(globalPos + QPoint(0, 15));
        break;
    }
}

void RxHandOver::PutInCallsign(const QString& text) {
    recognition_.FCQCalled = false;
    entry_.SetText(EntryPanelLink::Field::Calling, text);
    qsoPanel_->Callsing1.setText(entry_.Text(EntryPanelLink::Field::Calling));
    if (ContestMode() && contest_.PutCallsign)
        contest_.PutCallsign(entry_.Text(EntryPanelLink::Field::Calling));
}

void RxHandOver::PutIn(int field, const QString& text) {
    using F = EntryPanelLink::Field;
    if (field == -1) {
        PutInCallsign(text);
    } else if (field == -2) {
        if (!ContestMode() || !contest_.NormalizeReceivedNumber)
            return;
        entry_.SetText(F::Reportrcvd, contest_.NormalizeReceivedNumber(text));
        if (contest_.SetNumber)
            contest_.SetNumber(entry_.Text(F::Reportrcvd));
    } else {
        WriteField(F(field), text);
    }
    CommonEnd();
}

void RxHandOver::WriteField(EntryPanelLink::Field field, const QString& text) {
    using F = EntryPanelLink::Field;
    entry_.SetText(field, text);
    if (field == F::Reportrcvd)
        qsoPanel_->Reportrcvd.setCurrentText(entry_.Text(F::Reportrcvd).left(3));
    if (field == F::Reportsent)
        qsoPanel_->Reportsent.setCurrentText(entry_.Text(F::Reportsent).left(3));
    if (field == F::Name)
        qsoPanel_->edName.setText(text);
    if (field == F::QTH)
        qsoPanel_->edQTH.setText(text);
}

void RxHandOver::LogGridDblClick() {
    const std::optional<LastQsoGrid::EntryFields> last = LastQsoGrid::ForEntry(window_.Host().LastQsoLines());
    if (!last)
        return;
    using F = EntryPanelLink::Field;
    entry_.SetText(F::Calling, last->Calling);
    WriteField(F::Reportsent, last->Reportsent);
    WriteField(F::Reportrcvd, last->Reportrcvd);
    WriteField(F::Name, last->Name);
    WriteField(F::QTH, last->QTH);
}

void RxHandOver::CommonEnd() {
    FocusTxWindow();
    if (QPlainTextEdit* rx = ActiveWindow()) {
        QTextCursor cursor = rx->textCursor();
        cursor.clearSelection();
        rx->setTextCursor(cursor);
    }
}

void RxHandOver::ClearAll() {
    recognition_.ClearCqMarks();
    const int active = window_.PageControl.currentIndex();
    for (int i = 0; i < DigitalWindowFrame::kRxWindows; ++i) {
        if (i == active)
            continue;
        window_.RxWindow[size_t(i)]->clear();
        window_.PageControl.setTabText(i, QString::number(i));
    }
    if (active >= 0)
        window_.PageControl.setTabText(active, QString::number(active));
    FocusTxWindow();
}

bool RxHandOver::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Show) {
        BindRxWindows();
        // The previous contacts take the last-contact line's colours once the window has set them.
        QMetaObject::invokeMethod(
            this, [this] { PreviousGrid.setPalette(window_.LogGrid.palette()); }, Qt::QueuedConnection);
    }
    // A receive window going sends its viewport's last events while it is no text edit any more.
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    for (QPlainTextEdit* rx : window_.RxWindow) {
        if (!rx || watched != rx->viewport())
            continue;
        if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() == Qt::NoButton)
                recognition_.HoverAt(rx, mouse->position().toPoint());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // The text edit finishes its selection first.
                const QPoint global = mouse->globalPosition().toPoint();
                QMetaObject::invokeMethod(this, [this, global] { RxWindowMouseUp(global); }, Qt::QueuedConnection);
            }
        }
        break;
    }
    return QObject::eventFilter(watched, event);
}
