/*
 * Runs a contest logging window in which the operator types a call and a number, sends canned
 * messages through the keyer and saves the contact. Keys and buttons become ContestSteps from
 * flow_, built from a snapshot of the fields, and Run carries them out in order. Edits of the call
 * restart a short timer whose handler looks for repeats and repaints the match list; a one second
 * timer moves the clock, the tour and the band lock countdown. The chosen contest is held as a
 * copy, contest_, whose templates UpdateSerialNumber expands and passes to the host. Fields must
 * be built before settings are restored, and the contest list filled before a contest is chosen.
 */
#include "contest/TfmContestNew.h"

#include "contest/ContestCallPanel.h"
#include "contest/ContestClock.h"
#include "contest/ContestLogging.h"
#include "contest/ContestPluginHost.h"
#include "contest/ContestWindowHost.h"
#include "contest/ContestWindowState.h"
#include "core/EntryTextHelpers.h"
#include "data/TAdm.h"
#include "data/contest/ContestTableStore.h"
#include "data/log/ContestCallCursor.h"
#include "data/sql/DatabaseError.h"
#include "digimode/macros/MacroButtonEditing.h"
#include "station/keyer/TCWtype.h"
#include "station/lines/PttSettings.h"
#include "widgets/EventFilterRemoval.h"
#include "widgets/FormStorage.h"
#include "widgets/TextLineHeight.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kForm = QStringLiteral("TfmContestNew");
// The CwType choice is read and saved under this form's name, not under kForm like the window's
// other settings.
const QString kMainForm = QStringLiteral("TfmEditNewQso");
const QString kMacros = QStringLiteral("Macros");

// The box must already be editable: QComboBox::lineEdit() returns null until setEditable(true),
// and this dereferences it. BuildLayout makes both report boxes editable before it uses their
// editors.
QLineEdit& EditOf(QComboBox& box) {
    return *box.lineEdit();
}

// With a selection the caret may stand at either end, so the start of the selection decides. After
// selectAll on "UA1ABC" cursorPosition() is 6 but selectionStart() is 0, and the result is true,
// as for a caret placed before the first letter.
bool CaretAtStart(const QLineEdit& edit) {
    return edit.hasSelectedText() ? edit.selectionStart() == 0 : edit.cursorPosition() == 0;
}


} // namespace

TfmContestNew::TfmContestNew(TAdm& adm, ContestWindowHost& host, TCWtype& keyer, ContestPluginHost& plugins,
                             FormStorage& storage, TIni& mainIni, QWidget* parent)
    : QMainWindow(parent), SaveQSO(QStringLiteral("Save QSO")), DeleteQSO(QStringLiteral("Delete Last QSO")),
      EmptyQSO(QStringLiteral("Empty QSO")), ClearQso(QStringLiteral("Clear QSO")),
      EditQSO(QStringLiteral("Edit QSO")), Addmembers(QStringLiteral("Add to Call-sign list")),
      ContestRules(QStringLiteral("Contest Rules")), SpeedUP(QStringLiteral("Speed up")),
      SpeedDown(QStringLiteral("Speed down")), Action1(QStringLiteral("StopSend")),
      IfCwType1(QStringLiteral("Use CwType")), PTTSetup1(QStringLiteral("PTT Setup")), adm_(adm), host_(host),
      keyer_(keyer), plugins_(plugins), storage_(storage), mainIni_(mainIni), ownKeyer_(keyer),
      keying_(ownKeyer_) {
    setObjectName(kForm);
    setWindowTitle(QStringLiteral("Contest"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Closing also deletes the object, so the window has to be created with new, and a pointer
    // kept to it elsewhere ends with the close. closeEvent and the destructor both clear
    // adm_.ContestWindow for that reason.
    setAttribute(Qt::WA_DeleteOnClose);
    // The keyer's transmit switches the PTT while this window keys.
    connect(&keyer_, &TCWtype::OnTX, this, [this](bool on) { host_.SetPtt(on); });
    macros_.SetFilename(adm_.ProgramDir + QStringLiteral("ContestMacro.ini"));
    BuildLayout();
    BuildActions();

    // Seeding comes first because LoadMasterFile then reads the same path.
    MasterCallList::SeedMasterFile(adm_.ProgramDir + QStringLiteral("master.txt"),
                                   MasterCallList::DebianMasterScp());
    masterList_.LoadMasterFile(adm_.ProgramDir + QStringLiteral("master.txt"));

    // Each start() begins the half second anew, so the search runs once typing pauses. Keys at 0,
    // 200 and 400 ms give one run at about 900 ms, not three.
    membersTimer_.setSingleShot(true);
    membersTimer_.setInterval(500);
    connect(&membersTimer_, &QTimer::timeout, this, &TfmContestNew::MembersTimerTimer);
    timer1_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, &TfmContestNew::Timer1Timer);
    // No interval is set here: DoSaveQso starts this timer with the time the lock still has to
    // run.
    bandTimer_.setSingleShot(true);
    connect(&bandTimer_, &QTimer::timeout, this, &TfmContestNew::BandTimerTimer);
    connect(&keying_, &ContestKeying::Progress, this, &TfmContestNew::ShowKeyingProgress);
    connect(&keying_, &ContestKeying::Finished, this, [this](const QString& text) {
        // Only what went out turns red: a stop leaves the rest black.
        TXWindow.setPlainText(text);
        ShowKeyingProgress(std::min(keying_.SentCount(), int(text.size()) - 1));
    });

    // Until the operator sets a difference, the clock keeps UTC by the system's offset of the moment.
    differenceSetByOperator_ = storage_.HasValue(kForm, QStringLiteral("DiffTime.Time")) ||
                               storage_.HasValue(kForm, QStringLiteral("PlusTime.Checked"));
    // Does nothing when a stored difference was found. One of the two stored values is enough for
    // that; the missing one then falls back to what its widget holds at this point.
    FollowSystemOffset();
    if (differenceSetByOperator_) {
        const QSignalBlocker quiet(DiffTime);
        DiffTime.setTime(storage_.ReadValue(kForm, QStringLiteral("DiffTime.Time"), DiffTime.time()).toTime());
        PlusTime.setChecked(
            storage_.ReadValue(kForm, QStringLiteral("PlusTime.Checked"), PlusTime.isChecked()).toBool());
    }
    CbReplacing_9_by_n.setChecked(
        storage_.ReadValue(kForm, QStringLiteral("CbReplacing_9_by_n.Checked"), false).toBool());
    CbReplacing_0_by_t.setChecked(
        storage_.ReadValue(kForm, QStringLiteral("CbReplacing_0_by_t.Checked"), false).toBool());
    CbReplacing_1_by_a.setChecked(
        storage_.ReadValue(kForm, QStringLiteral("CbReplacing_1_by_a.Checked"), false).toBool());
    CQ_Find.setChecked(storage_.ReadValue(kForm, QStringLiteral("CQ_Find.Checked"), true).toBool());
    PlusTime.setText(PlusTime.isChecked() ? QStringLiteral("+") : QStringLiteral("-"));

    // The report text is set after the lists are filled, because adding items to an empty combo
    // box selects the first one and puts its text in the editor.
    const QStringList reports = host_.ReportItems();
    RSTrcvd.addItems(reports);
    RSTSent.addItems(reports);
    EditOf(RSTrcvd).setText(host_.ReportText());
    EditOf(RSTSent).setText(host_.ReportText());
    Mode.setText(host_.ModeText());
    // An empty mode counts as CW here. setChecked does not emit clicked, the signal ConnectKeyer
    // hangs on, so no keyer message appears while the window is still being built.
    OnCW.setChecked(host_.ModeText().compare(QStringLiteral("CW"), Qt::CaseInsensitive) == 0 ||
                    host_.ModeText().isEmpty());

    // LoadButtons needs CQ_Find as restored above, since the run mode decides which messages the
    // buttons show. ReloadContests must come before ChooseContest, which picks from contests_.
    LoadButtons();
    ReloadContests();
    ChooseContest(mainIni_.ReadString(QStringLiteral("Contest"), QStringLiteral("ContestCond"),
                                      QStringLiteral("Russian DX Contest")));
    // Called directly so that date, time and tour are filled at once; timer1_ itself does not
    // start until ShowContestWindow.
    Timer1Timer();
    adm_.ContestWindow = this;
    LockEntry(true);
    storage_.RestoreGeometry(*this);
}

// The window can be destroyed without a close event, so the release steps of closeEvent are
// repeated here; a second run of them does nothing more. The event filters go first: the member
// widgets die after this body, and an event from one of them would otherwise reach eventFilter
// while its neighbours are already gone.
TfmContestNew::~TfmContestNew() {
    RemoveEventFilters(*this);
    if (adm_.ContestWindow == this)
        adm_.ContestWindow = nullptr;
    keyer_.disconnect(this);
    LockEntry(false);
}

// The fields are members held by value, yet the layouts make them children of central. That works
// because members are destroyed before the QObject base deletes its children, and each widget
// leaves its parent as it dies. Labels and helper buttons made with new belong to their parent
// instead.
void TfmContestNew::BuildLayout() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 4);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Contest Call"), central));
    TestName.setText(QStringLiteral("Test"));
    top->addWidget(&TestName);
    ContestCond.setObjectName(QStringLiteral("ContestCond"));
    ContestCond.setMaxVisibleItems(20);
    top->addWidget(&ContestCond, 1);
    auto* rulesButton = new QPushButton(QStringLiteral("Contest Rules"), central);
    connect(rulesButton, &QPushButton::clicked, &ContestRules, &QAction::trigger);
    top->addWidget(rulesButton);
    column->addLayout(top);

    TXWindow.setReadOnly(true);
    TXWindow.setFixedHeight(40);
    column->addWidget(&TXWindow);
    InfoMemo.setReadOnly(true);
    InfoMemo.setFont(QFont(QStringLiteral("Courier New"), 10));
    InfoMemo.setMinimumHeight(120);
    column->addWidget(&InfoMemo, 1);
    DBGridEh1.setFixedHeight(88);
    DBGridEh1.setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1.setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1.setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGridEh1.addAction(&EditQSO);
    DBGridEh1.addAction(&DeleteQSO);
    // The host may have no log model yet; the grid then stays empty.
    if (QAbstractItemModel* model = host_.LogModel()) {
        DBGridEh1.setModel(model);
        DBGridEh1.scrollToBottom();
    }
    column->addWidget(&DBGridEh1);

    auto* labels = new QHBoxLayout;
    labels->addWidget(&CQ_FindL);
    UseRST.setText(QStringLiteral("RST"));
    labels->addWidget(&UseRST);
    labels->addStretch();
    Label36.setStyleSheet(QStringLiteral("color: green; font-weight: bold"));
    labels->addWidget(&Label36);
    column->addLayout(labels);

    auto* entry = new QHBoxLayout;
    QFont big = font();
    big.setPixelSize(19);
    big.setBold(true);
    for (QWidget* field :
         {static_cast<QWidget*>(&Callsign), static_cast<QWidget*>(&RSTrcvd), static_cast<QWidget*>(&Number)})
        field->setFont(big);
    Callsign.setObjectName(QStringLiteral("Callsign"));
    RSTrcvd.setEditable(true);
    Number.setObjectName(QStringLiteral("Number"));
    auto* dock = new QWidget(central);
    dock->setObjectName(QStringLiteral("TBDock1"));
    CallsignPanel = new ContestCallPanel(*dock);
    CallsignPanel->AddControl(Callsign, QRect(2, 2, 166, 34));
    CallsignPanel->AddControl(RSTrcvd, QRect(172, 2, 70, 34));
    CallsignPanel->AddControl(Number, QRect(246, 2, 120, 34));
    entry->addWidget(dock, 1);
    auto* lockBox = new QVBoxLayout;
    lockBox->addWidget(&Label17);
    ChangeMode.setText(QStringLiteral("Don`t Change Mode"));
    ChangeBand.setText(QStringLiteral("Don`t Change Band"));
    ChangeMode.setEnabled(false);
    ChangeBand.setEnabled(false);
    lockBox->addWidget(&ChangeMode);
    lockBox->addWidget(&ChangeBand);
    entry->addLayout(lockBox);
    column->addLayout(entry);

    auto* keys = new QGridLayout;
    static const char* const kCaptions[] = {"F1 CQ",  "F2 #",  "F3 TU", "F4 MY",
                                            "F5 His", "F6 B4", "F7 ?",  "F8 AGN"};
    for (int i = 0; i < 8; ++i)
        keys->addWidget(new QLabel(QStringLiteral("F%1").arg(i + 1), central), 0, 6 + i);
    // Buttons 1 to 8 fill a block of two rows by four columns, and 9 to 24 two rows of eight under
    // the F1 to F8 heads. For i = 5 the place is row 2, column 1; for i = 18 it is row 2, column 6
    // + 10 % 8 = 8, the F3 column of the Ctrl row.
    for (int i = 0; i < 24; ++i) {
        QPushButton& button = Buttons[std::size_t(i)];
        button.setObjectName(QStringLiteral("Button%1").arg(i + 1));
        button.setProperty("Tag", i + 1);
        // A click must not take the focus, so the operator can go on typing in the same field
        // after sending a message with the mouse.
        button.setFocusPolicy(Qt::NoFocus);
        button.setContextMenuPolicy(Qt::CustomContextMenu);
        if (i < 8) {
            button.setToolTip(QString::fromLatin1(kCaptions[i]));
            keys->addWidget(&button, 1 + i / 4, i % 4);
        } else {
            keys->addWidget(&button, i < 16 ? 1 : 2, 6 + (i - 8) % 8);
        }
        // The first eight go through FunctionKey, which hands flow_ the state of the fields; the
        // others ask the static ShiftedKey for their steps and depend on no view.
        connect(&button, &QPushButton::clicked, this, [this, i] {
            if (i < 8)
                FunctionKey(i + 1);
            else
                Run(ContestEntryFlow::ShiftedKey(i + 1));
        });
        connect(&button, &QPushButton::customContextMenuRequested, this, [this, i] {
            // The right button edits the message's text, caption and colours.
            const int n = ContestMacro::MacroNumber(i + 1, CQ_Find.isChecked());
            if (MacroButtonEditing::Edit(Buttons[std::size_t(i)], ::MacroFile(macros_.Filename()), n,
                                         ContestMacro::TokenRows(true), palette().color(QPalette::Button),
                                         ExecModal))
                LoadButtons();
        });
    }
    keys->addWidget(new QLabel(QStringLiteral("Shift"), central), 1, 5);
    keys->addWidget(new QLabel(QStringLiteral("Ctrl"), central), 2, 5);
    OnCW.setText(QStringLiteral("CW"));
    OnCW.setChecked(true);
    CQ_Find.setText(QStringLiteral("CQ/Find"));
    CQ_Find.setChecked(true);
    keys->addWidget(&OnCW, 3, 0);
    keys->addWidget(&CQ_Find, 3, 1);
    RzBitBtn1.setText(QStringLiteral("Save QSO"));
    keys->addWidget(&RzBitBtn1, 3, 2, 1, 2);
    column->addLayout(keys);

    auto* exchange = new QGroupBox(central);
    auto* exchangeGrid = new QGridLayout(exchange);
    const QStringList heads{"<RSTS>", "<TEXTFIRST>", "<NUMBER>", "<TEXTLAST>"};
    for (int i = 0; i < heads.size(); ++i)
        exchangeGrid->addWidget(new QLabel(heads[i], exchange), 0, i);
    RSTSent.setEditable(true);
    AutoincEdit.setReadOnly(true);
    TextFirst.setMaxLength(12);
    TextLast.setMaxLength(12);
    exchangeGrid->addWidget(&RSTSent, 1, 0);
    exchangeGrid->addWidget(&TextFirst, 1, 1);
    exchangeGrid->addWidget(&AutoincEdit, 1, 2);
    exchangeGrid->addWidget(&TextLast, 1, 3);
    CbReplacing_9_by_n.setText(QStringLiteral("\"9\" by \"n\""));
    CbReplacing_0_by_t.setText(QStringLiteral("\"0\" by \"t\""));
    CbReplacing_1_by_a.setText(QStringLiteral("\"1\" by \"a\""));
    exchangeGrid->addWidget(&CbReplacing_9_by_n, 2, 0);
    exchangeGrid->addWidget(&CbReplacing_0_by_t, 2, 1);
    exchangeGrid->addWidget(&CbReplacing_1_by_a, 2, 2);
    exchangeGrid->addWidget(new QLabel(QStringLiteral("Date"), exchange), 3, 0);
    exchangeGrid->addWidget(new QLabel(QStringLiteral("Save Log time"), exchange), 3, 1);
    exchangeGrid->addWidget(new QLabel(QStringLiteral("Difference"), exchange), 3, 2);
    mDate.setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    LogTime.setDisplayFormat(QStringLiteral("HH:mm:ss"));
    DiffTime.setDisplayFormat(QStringLiteral("HH:mm"));
    exchangeGrid->addWidget(&mDate, 4, 0);
    exchangeGrid->addWidget(&LogTime, 4, 1);
    exchangeGrid->addWidget(&DiffTime, 4, 2);
    exchangeGrid->addWidget(&PlusTime, 4, 3);
    auto* transmits = new QHBoxLayout;
    transmits->addWidget(new QLabel(QStringLiteral("Transmits: <NR>:"), exchange));
    ContestNumberText.setReadOnly(true);
    transmits->addWidget(&ContestNumberText, 1);
    auto* numberButton = new QPushButton(QStringLiteral("..."), exchange);
    connect(numberButton, &QPushButton::clicked, this,
            [this] { EditTemplate(QStringLiteral("ContestNumberTextCW"), QStringLiteral("Number")); });
    transmits->addWidget(numberButton);
    transmits->addWidget(new QLabel(QStringLiteral("Save to log:"), exchange));
    SaveLogNumberText.setReadOnly(true);
    SaveLogNumberText.setMaxLength(15);
    transmits->addWidget(&SaveLogNumberText, 1);
    auto* saveButton = new QPushButton(QStringLiteral("..."), exchange);
    connect(saveButton, &QPushButton::clicked, this, [this] {
        EditTemplate(QStringLiteral("SaveContestNumberTextCW"), QStringLiteral("Save to log"));
    });
    transmits->addWidget(saveButton);
    exchangeGrid->addLayout(transmits, 5, 0, 1, 4);
    auto* modeBand = new QHBoxLayout;
    Mode.setReadOnly(true);
    Band.setReadOnly(true);
    modeBand->addWidget(&Mode);
    modeBand->addWidget(&Band);
    auto* addButton = new QPushButton(QStringLiteral("Add to Call-sign list"), exchange);
    connect(addButton, &QPushButton::clicked, &Addmembers, &QAction::trigger);
    modeBand->addWidget(addButton);
    exchangeGrid->addLayout(modeBand, 6, 0, 1, 4);
    column->addWidget(exchange);
    setCentralWidget(central);
    statusBar()->showMessage(QString());

    // RSTrcvd is watched both as the combo box, which is the parent of its editor, and as the
    // editor itself. eventFilter treats whatever is not Callsign, Number or the RSTSent editor as
    // RSTrcvd, so a field added to this list needs its own branch there.
    for (QWidget* field : {static_cast<QWidget*>(&Callsign), static_cast<QWidget*>(&Number),
                           static_cast<QWidget*>(EditOf(RSTrcvd).parent()),
                           static_cast<QWidget*>(&EditOf(RSTrcvd)), static_cast<QWidget*>(&EditOf(RSTSent))})
        field->installEventFilter(this);

    // textEdited reports typing but not setText. Code that fills the field must therefore call
    // CallsignChange itself, as SetCall does, or tell the host directly, as ClearCallField does.
    connect(&Callsign, &QLineEdit::textEdited, this, &TfmContestNew::CallsignChange);
    connect(&Number, &QLineEdit::textEdited, this, [this] {
        // setText moves the caret to the end, so it is put back where the corrected text wants it.
        // The field is rewritten only when the correction changed something, which leaves normal
        // typing and its undo steps alone.
        const EditedText fixed = FixRussianLayoutDxEdit(Number.text(), Number.cursorPosition());
        if (fixed.Text != Number.text()) {
            Number.setText(fixed.Text);
            Number.setCursorPosition(fixed.Cursor);
        }
        host_.SetReportReceived(ReceivedExchange());
    });
    // textChanged is used here rather than textEdited, because picking a report from the drop-down
    // list sets the editor's text from code and textEdited would miss it.
    connect(&EditOf(RSTrcvd), &QLineEdit::textChanged, this,
            [this] { host_.SetReportReceived(ReceivedExchange()); });
    for (QCheckBox* box : {&CbReplacing_9_by_n, &CbReplacing_0_by_t, &CbReplacing_1_by_a})
        connect(box, &QCheckBox::clicked, this, &TfmContestNew::UpdateSerialNumber);
    connect(&EditOf(RSTSent), &QLineEdit::textChanged, this, &TfmContestNew::UpdateSerialNumber);
    connect(&TextFirst, &QLineEdit::textEdited, this, &TfmContestNew::UpdateSerialNumber);
    connect(&TextLast, &QLineEdit::textEdited, this, &TfmContestNew::UpdateSerialNumber);
    // The row is stored when the field is left or Enter is pressed, not at each key. In the
    // meantime the expanded exchange already follows the typing, as MacroValues reads the field
    // and not contest_.
    connect(&TextFirst, &QLineEdit::editingFinished, this, [this] {
        contest_.SetText(QStringLiteral("CHKNUM_TX3"), TextFirst.text());
        StoreContestRow();
    });
    connect(&TextLast, &QLineEdit::editingFinished, this, [this] {
        contest_.SetText(QStringLiteral("CHKNUM_TX2"), TextLast.text());
        StoreContestRow();
    });
    connect(&UseRST, &QCheckBox::clicked, this, [this](bool on) {
        EditOf(RSTSent).setEnabled(on);
        RSTSent.setEnabled(on);
        RSTrcvd.setEnabled(on);
        contest_.SetFlag(QStringLiteral("UseRSTCW"), on);
        StoreContestRow();
        UpdateSerialNumber();
    });
    connect(&CQ_Find, &QCheckBox::clicked, this, [this] {
        LoadButtons();
        ShowRunMode();
    });
    connect(&OnCW, &QCheckBox::clicked, this, &TfmContestNew::ConnectKeyer);
    connect(&PlusTime, &QCheckBox::clicked, this, [this](bool on) {
        differenceSetByOperator_ = true;
        PlusTime.setText(on ? QStringLiteral("+") : QStringLiteral("-"));
        Timer1Timer();
    });
    // The clock's own updates block this signal: what arrives is the operator's.
    connect(&DiffTime, &QTimeEdit::timeChanged, this, [this] { differenceSetByOperator_ = true; });
    // activated comes only from the operator's choice. Refilling the list in ReloadContests or
    // setting the text in ChooseContest does not emit it, so those calls do not lead back here.
    connect(&ContestCond, &QComboBox::activated, this, [this] { ChooseContest(ContestCond.currentText()); });
    connect(&RzBitBtn1, &QPushButton::clicked, &SaveQSO, &QAction::trigger);
}

void TfmContestNew::BuildActions() {
    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    SaveQSO.setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    DeleteQSO.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    EmptyQSO.setShortcuts({QKeySequence(Qt::Key_NumLock), QKeySequence(Qt::CTRL | Qt::Key_E)});
    ClearQso.setShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace));
    SpeedUP.setShortcut(QKeySequence(Qt::Key_PageUp));
    SpeedDown.setShortcut(QKeySequence(Qt::Key_PageDown));
    Action1.setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction* action : {&SaveQSO, &DeleteQSO, &EmptyQSO, &EditQSO, &Addmembers})
        edit->addAction(action);
    QMenu* configure = menuBar()->addMenu(QStringLiteral("Configure"));
    IfCwType1.setCheckable(true);
    // Set before toggled is connected further down; in the other order, restoring the choice would
    // save it again and could raise the message box of ConnectKeyer.
    IfCwType1.setChecked(storage_.ReadValue(kMainForm, QStringLiteral("IfCwType"), false).toBool());
    configure->addAction(&IfCwType1);
    configure->addAction(&PTTSetup1);
    // These actions have no menu entry. Adding them to the window itself is what makes their
    // shortcuts work.
    for (QAction* action : {&ClearQso, &SpeedUP, &SpeedDown, &Action1, &ContestRules})
        addAction(action);

    // F1..F8, Shift+F1..F8 (messages 9..16), Ctrl+F1..F8 (17..24) wherever the
    // focus is in the program: a key held with Shift or Ctrl runs only its own message.
    for (int i = 0; i < 24; ++i) {
        auto* action = new QAction(this);
        // The remainder picks the key and the block of eight picks the modifier: i = 10 gives F1 +
        // 2 = F3 with Shift, which is button 11.
        const int key = Qt::Key_F1 + i % 8;
        const int modifier = i < 8 ? 0 : (i < 16 ? int(Qt::SHIFT) : int(Qt::CTRL));
        action->setShortcut(QKeySequence(key | modifier));
        action->setShortcutContext(Qt::ApplicationShortcut);
        // The shortcut presses the button instead of calling the flow, so the keyboard and the
        // mouse share one path.
        connect(action, &QAction::triggered, &Buttons[std::size_t(i)], &QPushButton::click);
        addAction(action);
    }

    connect(&SaveQSO, &QAction::triggered, this, [this] { Run(flow_.SaveQso(View())); });
    connect(&DeleteQSO, &QAction::triggered, this, &TfmContestNew::DeleteQSOExecute);
    connect(&EmptyQSO, &QAction::triggered, this, &TfmContestNew::EmptyQSOExecute);
    connect(&ClearQso, &QAction::triggered, this, [this] {
        Callsign.clear();
        Number.clear();
        Callsign.setFocus();
        Callsign.selectAll();
        UpdateSerialNumber();
    });
    connect(&EditQSO, &QAction::triggered, this, [this] { host_.EditQso(); });
    connect(&Addmembers, &QAction::triggered, this, [this] {
        if (!Callsign.text().isEmpty())
            host_.AddToCallsignList(Callsign.text());
    });
    // The plug-in is unloaded before the rules are opened, and ChooseContest loads one again
    // afterwards. The list is read afresh because the rules may have been edited, and choosing
    // again is needed since contest_ is a copy that a reload does not touch.
    connect(&ContestRules, &QAction::triggered, this, [this] {
        plugins_.UnloadContestPlugin();
        if (OpenContestRules)
            OpenContestRules();
        ReloadContests();
        ChooseContest(ContestCond.currentText());
        membersTimer_.start();
    });
    connect(&SpeedUP, &QAction::triggered, this, [this] { ChangeSpeed(1); });
    connect(&SpeedDown, &QAction::triggered, this, [this] { ChangeSpeed(-1); });
    connect(&Action1, &QAction::triggered, this, [this] { keying_.StopSending(); });
    connect(&IfCwType1, &QAction::toggled, this, [this](bool on) {
        storage_.SaveValue(kMainForm, QStringLiteral("IfCwType"), on);
        ConnectKeyer();
    });
    connect(&PTTSetup1, &QAction::triggered, this, [this] {
        if (OpenPttSetup)
            OpenPttSetup();
        ConnectKeyer();
    });
}

// Call this to open the window: it starts the one second timer and puts the reports back to the
// first of the list. ConnectKeyer comes last because it may stop in a message box, and by then the
// window is visible and the focus is set.
void TfmContestNew::ShowContestWindow() {
    UseRST.setChecked(contest_.Flag(QStringLiteral("UseRSTCW")));
    RSTSent.setEnabled(UseRST.isChecked());
    RSTrcvd.setEnabled(UseRST.isChecked());
    flow_.Reset();
    if (RSTSent.count() > 0) {
        RSTSent.setCurrentIndex(0);
        RSTrcvd.setCurrentIndex(0);
    }
    UpdateSerialNumber();
    ShowRunMode();
    show();
    raise();
    activateWindow();
    Callsign.setFocus();
    timer1_.start();
    ConnectKeyer();
}

void TfmContestNew::ConnectKeyer() {
    // No outside CW keyboard program can be linked on this system: choosing
    // one leaves messages unkeyed, as a link that is down does.
    if (IfCwType1.isChecked() && OnCW.isChecked())
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("The program \"CwType\"  is not installed, "));
    // The settings are read at each call, so a port changed in the PTT setup shows in the title as
    // soon as that action returns.
    setWindowTitle(QStringLiteral("PTT: ") + PttSettings::Read(storage_).Port);
    ShowSpeed();
}

// Must run after each change of CQ_Find, since MacroNumber maps the same button to another message
// in the other mode. A message absent from the file shows as a single blank.
void TfmContestNew::LoadButtons() {
    const ::MacroFile file(macros_.Filename());
    const QFont font(QStringLiteral("MS Serif"), 8);
    for (int i = 0; i < 24; ++i) {
        const int n = ContestMacro::MacroNumber(i + 1, CQ_Find.isChecked());
        QPushButton& button = Buttons[std::size_t(i)];
        button.setFont(font);
        MacroButtonEditing::Show(button, file.Read(n, QStringLiteral(" ")));
    }
}

// A failed read is logged and leaves an empty list rather than the old one. The chosen name is
// kept aside because clear() wipes it. contest_ is left as it is, so the callers follow this with
// ChooseContest.
void TfmContestNew::ReloadContests() {
    try {
        contests_ = ContestTableStore(adm_.WorkConnection()).ReadAll();
    } catch (const DatabaseError& error) {
        qCWarning(lcContest) << "contest rules not read:" << error.what();
        contests_.clear();
    }
    const QString current = ContestCond.currentText();
    ContestCond.clear();
    for (const ContestDefinition& row : contests_)
        ContestCond.addItem(row.Name());
    if (!current.isEmpty())
        ContestCond.setCurrentText(current);
}

// The order matters: the two texts and the RST flag are set before ApplyExchangeKind, whose
// closing UpdateSerialNumber expands the templates from those fields. CallsignChange then restarts
// the search, because the rules for repeats belong to the contest. The old plug-in goes before a
// new one is loaded, and a contest with Id 0 gets none.
void TfmContestNew::ChooseContest(const QString& name) {
    contest_ = ContestWindowState::NamedOrFirst(contests_, name);
    ContestCond.setCurrentText(contest_.Name());
    TextFirst.setText(contest_.Text(QStringLiteral("CHKNUM_TX3")));
    TextLast.setText(contest_.Text(QStringLiteral("CHKNUM_TX2")));
    UseRST.setChecked(contest_.Flag(QStringLiteral("UseRSTCW")));
    ApplyExchangeKind();
    CallsignChange();
    plugins_.UnloadContestPlugin();
    if (LoadPlugin && contest_.Id != 0)
        LoadPlugin(contest_.Text(QStringLiteral("Statistic")));
}

void TfmContestNew::ApplyExchangeKind() {
    const auto enable = [](QLineEdit& field, bool on) {
        field.setEnabled(on);
        field.setStyleSheet(on ? QStringLiteral("background: white") : QString());
    };
    // The kind decides which parts of the sent exchange are open: 1 the serial number, 2 the
    // number and the last text, 3 the last text alone, 4 all three. Another value leaves the
    // fields as they stand.
    switch (contest_.Number(QStringLiteral("CHKNUM_TX1"))) {
    case 1:
        enable(AutoincEdit, true), enable(TextFirst, false), enable(TextLast, false);
        break;
    case 2:
        enable(AutoincEdit, true), enable(TextFirst, false), enable(TextLast, true);
        break;
    case 3:
        enable(AutoincEdit, false), enable(TextFirst, false), enable(TextLast, true);
        break;
    case 4:
        enable(AutoincEdit, true), enable(TextFirst, true), enable(TextLast, true);
        break;
    default:
        break;
    }
    UpdateSerialNumber();
}

void TfmContestNew::ShowRunMode() {
    CQ_FindL.setText(CQ_Find.isChecked() ? QStringLiteral("CQ") : QStringLiteral("Find"));
    CQ_FindL.setStyleSheet(CQ_Find.isChecked() ? QStringLiteral("color: red; font-weight: bold")
                                               : QStringLiteral("color: green; font-weight: bold"));
}

// Takes the values from the widgets at the moment of the call, so a caller must first bring the
// fields up to date. Nr is the already expanded ContestNumberText, which is why UpdateSerialNumber
// fills that field before it expands the text for the log.
ContestMacroValues TfmContestNew::MacroValues() const {
    ContestMacroValues values;
    values.Rst = RSTSent.currentText();
    values.Number = AutoincEdit.text();
    values.UseRst = UseRST.isChecked();
    values.Cut9 = CbReplacing_9_by_n.isChecked();
    values.Cut0 = CbReplacing_0_by_t.isChecked();
    values.Cut1 = CbReplacing_1_by_a.isChecked();
    values.LogTime = LogTime.time();
    values.Call = Callsign.text();
    values.MyCall = host_.MyCall();
    values.TextFirst = TextFirst.text();
    values.TextLast = TextLast.text();
    values.Test = TestName.text();
    values.Nr = ContestNumberText.text();
    return values;
}

QString TfmContestNew::ReceivedExchange() const {
    return ContestMacro::ReceivedExchange(RSTrcvd.currentText(), Number.text(), UseRST.isChecked());
}

// Call after whatever changes the log count, the contest, the report or the cut number boxes. The
// steps build on each other: AutoincEdit is set first because the templates take the number from
// it, then the transmitted text, then the logged one, cut to 15 characters. With 41 contacts in
// the log the next number is 42. ExpandMacro gets true for text to be sent and false for text to
// be logged.
void TfmContestNew::UpdateSerialNumber() {
    // The whole log's count, kept by the log's own bookkeeping: no count per change.
    const int next = adm_.LogRecordCount + 1;
    AutoincEdit.setText(ContestMacro::SerialNumberText(next));
    ContestNumberText.setText(contest_.Text(QStringLiteral("ContestNumberTextCW")));
    ContestNumberText.setText(ContestMacro::ExpandMacro(ContestNumberText.text(), MacroValues(), true));
    SaveLogNumberText.setText(
        ContestMacro::ExpandMacro(contest_.Text(QStringLiteral("SaveContestNumberTextCW")), MacroValues(),
                                  false)
            .left(15));
    host_.SetReportSent(SaveLogNumberText.text().trimmed());
    host_.SetReportReceived(ReceivedExchange());
}

// The host is told here because setText does not emit textEdited, the signal that reports typed
// numbers.
void TfmContestNew::SetReceivedNumber(const QString& number) {
    Number.setText(number);
    host_.SetReportReceived(ReceivedExchange());
}

// Keeps the number of a contact just taken back. If DeleteQSOExecute restored a call with number
// 045 and the analysis offers 15 for that call, 045 stays. Once the operator edits the call,
// CallsignChange clears restoredCall_ and offered numbers are taken again.
void TfmContestNew::SetAnalysedNumber(const QString& number) {
    if (!restoredCall_.isEmpty() && restoredCall_ == Callsign.text())
        return;
    SetReceivedNumber(number);
}

// An equal call returns at once, so that the search is not restarted, flow_ is not told of a
// change and the mark of a restored call is kept.
void TfmContestNew::SetCall(const QString& call) {
    if (call == Callsign.text())
        return;
    Callsign.setText(call);
    CallsignChange();
}

// Drops the seconds: a clock at 14:05:37 gives 14:05:00.
QDateTime TfmContestNew::ContactDateTime() const {
    return QDateTime(mDate.date(), QTime(LogTime.time().hour(), LogTime.time().minute()));
}

// The report is set after addItems, which would otherwise leave the first list entry in the
// editor. The closing update is needed because the sent report is part of the expanded exchange.
void TfmContestNew::ModeChanged(const QString& mode, const QStringList& reports, const QString& report) {
    Mode.setText(mode);
    OnCW.setChecked(mode.compare(QStringLiteral("CW"), Qt::CaseInsensitive) == 0);
    for (QComboBox* box : {&RSTrcvd, &RSTSent}) {
        box->clear();
        box->addItems(reports);
        EditOf(*box).setText(report);
    }
    UpdateSerialNumber();
}

// A snapshot for flow_. The dupe flag is the result of the last MembersTimerTimer run, not a new
// search.
ContestEntryView TfmContestNew::View() const {
    return {CQ_Find.isChecked(), Callsign.text(), Number.text(), matches_.IsDupe, keying_.KeyerBusy()};
}

void TfmContestNew::FunctionKey(int key) {
    Run(flow_.FunctionKey(key, View()));
}

void TfmContestNew::Run(const ContestSteps& steps) {
    using Kind = ContestStep::Kind;
    for (const ContestStep& step : steps) {
        switch (step.What) {
        case Kind::SendMessage:
            SendMessage(step.Message);
            // Messages 9 to 24 give the focus back to the call or number field that lost it last,
            // if there was one. Messages 1 to 8 leave the focus to the other steps of the flow.
            if (step.Message > 8 && step.Message <= 24 && OnCW.isChecked() && lastEdit_)
                lastEdit_->setFocus();
            break;
        case Kind::SendText:
            SendContestText(step.Text);
            break;
        case Kind::SetRunMode:
            // setChecked does not emit clicked, so the buttons and the label are refreshed here by
            // hand.
            CQ_Find.setChecked(true);
            LoadButtons();
            ShowRunMode();
            break;
        case Kind::SelectCall:
            Callsign.setFocus();
            Callsign.selectAll();
            break;
        case Kind::FocusNumber:
            FocusNumber();
            break;
        case Kind::ClearCall:
            ClearCallField();
            break;
        case Kind::Save:
            DoSaveQso();
            break;
        }
    }
}

// A missing message reads as empty text, which SendContestText shows but does not key.
QString TfmContestNew::MacroText(int n) const {
    QString text = macros_.ReadString(kMacros, QStringLiteral("Text%1").arg(n), QString());
    return ContestMacro::ExpandMacro(text, MacroValues(), true);
}

void TfmContestNew::SendMessage(int message) {
    SendContestText(MacroText(message));
}

void TfmContestNew::SendContestText(const QString& text) {
    // Phone contests key nothing; the flow goes on.
    if (!OnCW.isChecked() || IfCwType1.isChecked())
        return;
    // Collects what was handed over, each text closed by a bar: "TEST" and then "TU" gives
    // "TEST|TU|".
    sent_ += text + QLatin1Char('|');
    // The window takes the text before keying starts, since ShowKeyingProgress colours whatever
    // TXWindow holds.
    TXWindow.setPlainText(text);
    if (!text.isEmpty())
        keying_.SendContestText(text);
}

// Splits the shown text at count: "TEST" with 2 gives a red "TE" and a plain "ST". Both parts are
// escaped so that a "<" in a message is not read as markup, and the two-argument arg() fills both
// places in one pass, so a "%2" inside the message is not replaced.
void TfmContestNew::ShowKeyingProgress(int count) {
    const QString text = TXWindow.toPlainText();
    TXWindow.setHtml(QStringLiteral("<span style=\"color:red\">%1</span>%2")
                         .arg(text.left(count).toHtmlEscaped(), text.mid(count).toHtmlEscaped()));
}

// A refused call or a failed save returns early with call and number still in their fields. The
// red colour set for a refused call lasts until PaintCallField runs again, at the next search or
// clearing.
void TfmContestNew::DoSaveQso() {
    if (const QString fault = ContestEntryFlow::CallFault(Callsign.text()); !fault.isEmpty()) {
        statusBar()->showMessage(fault, 10000);
        Callsign.setStyleSheet(QStringLiteral("background: red; color: white"));
        Callsign.setFocus();
        return;
    }
    const QString band = host_.DigiBand();
    const QString mode = host_.ModeText();
    const BandModeLockRules rules = ContestWindowState::LockRules(contest_);
    // The lock sees band and mode before the save, while AfterSave is reached only when the host
    // returned a positive key, so a failed save starts no lock.
    lock_.BeforeSave(rules, band, mode);
    host_.SetReportSent(SaveLogNumberText.text().trimmed());
    host_.SetReportReceived(ReceivedExchange().trimmed());
    const qint64 key = host_.SaveQso();
    if (key <= 0)
        return; // the entry panel said why; the call and number stay for another try
    // One key is remembered, so each save replaces the contact that can be taken back.
    lastSavedKey_ = key;
    UpdateSerialNumber();
    ClearCallField();
    Number.clear();
    if (lock_.AfterSave(rules)) {
        bandTimer_.start(lock_.RemainingMs());
        // The host gets the permissions, hence the negations, while the two check boxes are
        // enabled to show that a lock is on.
        host_.EnableBandMode(!lock_.BandLocked(), !lock_.ModeLocked());
        ChangeBand.setEnabled(lock_.BandLocked());
        ChangeMode.setEnabled(lock_.ModeLocked());
        Label17.setText(lock_.RemainingText());
    }
}

void TfmContestNew::DeleteQSOExecute() {
    flow_.Reset();
    if (lastSavedKey_ <= 0) {
        statusBar()->showMessage(
            QStringLiteral(
                "Nothing left to delete: only the contact saved last in this window can be taken back."),
            10000);
        return;
    }
    std::optional<QsoRecord> row;
    try {
        // An exception leaves lastSavedKey_ in place for another try. After a normal return it is
        // zeroed, even when no row came back, so the same contact is not asked for twice.
        row = host_.TakeBackQso(lastSavedKey_);
    } catch (const DatabaseError& error) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(error.what()));
        return;
    }
    lastSavedKey_ = 0;
    if (!row)
        return;
    settingCall_ = true;
    Callsign.setText(row->CallSign);
    settingCall_ = false;
    const QString received = row->QSOReportRecived;
    if (UseRST.isChecked()) {
        // The report ends at the first blank or hyphen: "599 045" gives 599 and 045. Without
        // either, the whole text goes to the report and the number is emptied. At most 10
        // characters are taken for the number.
        const qsizetype end = received.indexOf(QRegularExpression(QStringLiteral("[ -]")));
        EditOf(RSTrcvd).setText(end < 0 ? received : received.left(end));
        Number.setText(end < 0 ? QString() : received.mid(end + 1, 10));
    } else {
        Number.setText(received);
    }
    // Has to run before restoredCall_ is set, because it clears that mark.
    CallsignChange();
    // The call analysis that follows must not put another number over the one taken back.
    restoredCall_ = row->CallSign;
    host_.SetReportReceived(ReceivedExchange());
    UpdateSerialNumber();
    FocusNumber();
}

void TfmContestNew::CallsignChange() {
    if (settingCall_)
        return;
    const EditedText fixed = FixRussianLayoutDxButtonEdit(Callsign.text(), Callsign.cursorPosition());
    // Only what a call sign holds is taken, where it is typed.
    const QString call = ContestEntryFlow::TypedCall(fixed.Text);
    if (call != Callsign.text()) {
        Callsign.setText(call);
        // The caret is found by filtering the part left of it and counting what remains. If the
        // "!" in "UA!1" is dropped with the caret at 3, the left part becomes "UA" and the caret
        // goes to 2, still before the 1.
        Callsign.setCursorPosition(int(ContestEntryFlow::TypedCall(fixed.Text.left(fixed.Cursor)).size()));
    }
    restoredCall_.clear();
    host_.SetCalling(Callsign.text());
    membersTimer_.start();
    flow_.CallChanged();
}

// Leaves the number alone, unlike EmptyQSOExecute. clear() emits no textEdited, so the host, the
// match list and the dupe state are reset here and not through CallsignChange.
void TfmContestNew::ClearCallField() {
    restoredCall_.clear();
    Callsign.clear();
    host_.SetCalling(QString());
    Callsign.setFocus();
    InfoMemo.clear();
    PaintCallField(false);
    matches_ = {};
}

void TfmContestNew::FocusNumber() {
    Number.setFocus();
    Number.selectAll();
}

void TfmContestNew::PaintCallField(bool dupe) {
    Callsign.setStyleSheet(dupe ? QStringLiteral("background: lime; color: black")
                                : QStringLiteral("background: white; color: black"));
}

void TfmContestNew::EmptyQSOExecute() {
    restoredCall_.clear();
    Callsign.clear();
    Number.clear();
    host_.SetCalling(QString());
    Callsign.setFocus();
    InfoMemo.clear();
    PaintCallField(false);
    matches_ = {};
}

// The old result is wiped before the search, so a missing log name or a database error leaves a
// neutral field and no stale matches. The number of lines asked for is what fits: a 120 pixel
// viewport with 16 pixel lines gives 7. Both max() calls keep the divisor and the count at 1 or
// more.
void TfmContestNew::MembersTimerTimer() {
    membersTimer_.stop();
    const int lineHeight = std::max(1, TextLineHeight(InfoMemo.fontMetrics()));
    const int visible = std::max(1, InfoMemo.viewport()->height() / lineHeight);
    PaintCallField(false);
    matches_ = {};
    InfoMemo.clear();
    const QString table = adm_.CurrentLog.LogFileName.trimmed();
    if (table.isEmpty())
        return;
    try {
        ContestCallCursor cursor(adm_.LogWorkQuery(), table, Callsign.text());
        matches_ = ContestDupeCheck::Find(cursor, masterList_, Callsign.text(), visible,
                                          ContestWindowState::RepeatRules(contest_), tour_,
                                          {host_.DigiBand(), host_.ModeText()});
    } catch (const DatabaseError& error) {
        qCWarning(lcContest) << "dupe check failed:" << error.what();
        return;
    }
    QString html;
    for (const ContestMatchLine& line : matches_.Lines) {
        // Calls are padded to 12 places to line up; a longer one is not cut. Escaping comes before
        // the blanks are replaced, or the "&" of "&nbsp;" would be escaped as well, and plain
        // blanks would collapse in HTML.
        const QString call =
            line.Call.leftJustified(12, QLatin1Char(' ')).toHtmlEscaped().replace(' ', "&nbsp;");
        // A call from the master list is blue whatever its Repeat flag says; the others are red
        // for a repeat and black otherwise.
        const char* colour =
            line.From == ContestMatchLine::Source::Master ? "blue" : (line.Repeat ? "red" : "black");
        html += QStringLiteral("<span style=\"color:%1\">%2</span><br>").arg(QLatin1String(colour), call);
    }
    InfoMemo.setHtml(QStringLiteral("<div style=\"font-family:'Courier New',monospace\">%1</div>").arg(html));
    PaintCallField(matches_.IsDupe);
}

void TfmContestNew::FollowSystemOffset() {
    if (differenceSetByOperator_)
        return;
    const ContestClock::Offset system = ContestClock::SystemOffset(QDateTime::currentDateTime());
    // Without the blocker setTime would emit timeChanged, whose handler marks the difference as
    // the operator's, and the clock would stop following the system. PlusTime needs none, as its
    // handler listens to clicked.
    const QSignalBlocker quiet(DiffTime);
    DiffTime.setTime(system.Difference);
    PlusTime.setChecked(system.Plus);
    PlusTime.setText(system.Plus ? QStringLiteral("+") : QStringLiteral("-"));
}

// The offset is refreshed on each tick, so a change to or from summer time is picked up while the
// window is open. The contest time comes next because the tour is worked out from it, and
// MembersTimerTimer later uses that tour_ in its search.
void TfmContestNew::Timer1Timer() {
    FollowSystemOffset();
    const QDateTime t =
        ContestClock::ContestTime(QDateTime::currentDateTime(), DiffTime.time(), PlusTime.isChecked());
    LogTime.setTime(t.time());
    mDate.setDate(t.date());
    const ContestTimeRules rules = ContestWindowState::TimeRules(contest_);
    tour_ = ContestClock::Tour(rules, t);
    Label36.setText(ContestClock::TourLabel(rules, tour_, t, Label36.text()));
    // This only moves the shown countdown, by 1000 ms a tick; the lock itself ends when bandTimer_
    // fires.
    if (bandTimer_.isActive()) {
        lock_.CountDown(timer1_.interval());
        Label17.setText(lock_.RemainingText());
    }
    // A true result restarts the search, since band and mode are among what the dupe check
    // compares.
    if (lock_.Watch(host_.DigiBand(), host_.ModeText()))
        membersTimer_.start();
    Band.setText(host_.BandText());
    Mode.setText(host_.ModeText());
}

// Undoes what DoSaveQso set when the lock began: the host may change band and mode again, and the
// labels go back to their idle state.
void TfmContestNew::BandTimerTimer() {
    lock_.End();
    host_.EnableBandMode(true, true);
    ChangeBand.setEnabled(false);
    ChangeMode.setEnabled(false);
    Label17.clear();
}

// The column is stored only when the editor returns a text. Line breaks are removed to keep the
// template on one line, and <NR> because it stands for the expanded number text itself: "<RSTS>
// <NR>" is stored as "<RSTS> ".
void TfmContestNew::EditTemplate(const QString& column, const QString& label) {
    if (std::optional<QString> edited =
            MacroButtonEditing::EditText(this, label, ContestMacro::TokenRows(false),
                                         ::MacroFile::EditorText(contest_.Text(column)), ExecModal)) {
        QString text = *edited;
        text.remove(QLatin1Char('\r'))
            .remove(QLatin1Char('\n'))
            .remove(QStringLiteral("<NR>"), Qt::CaseInsensitive);
        contest_.SetText(column, text);
        StoreContestRow();
    }
    UpdateSerialNumber();
}

void TfmContestNew::StoreContestRow() {
    if (contest_.Id == 0)
        return;
    try {
        ContestTableStore(adm_.WorkConnection()).Save(contest_);
        // contests_ holds its own copy of the row. Without this, choosing the same contest again
        // would bring back the old texts. If Save throws, the list keeps the old row while
        // contest_ holds the edit.
        for (ContestDefinition& row : contests_) {
            if (row.Id == contest_.Id)
                row = contest_;
        }
    } catch (const DatabaseError& error) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(error.what()));
    }
}

void TfmContestNew::ShowSpeed() {
    const int speed = keyer_.GetSpeed();
    // The keyer's value is five times the words per minute: 120 shows as 24.0 and 47 as 9.4,
    // padded to 09.4 so that the width stays the same.
    statusBar()->showMessage(
        QStringLiteral("%1 WPM").arg(QString::number(speed / 5.0, 'f', 1).rightJustified(4, '0')));
}

// One step is 0.2 WPM. The speed is read back after SetSpeed, so what is stored and shown is the
// value the keyer holds and not the one asked for.
void TfmContestNew::ChangeSpeed(int step) {
    keyer_.SetSpeed(keyer_.GetSpeed() + step);
    host_.StoreKeyerSpeed(keyer_.GetSpeed());
    ShowSpeed();
}

// Both closeEvent and the destructor release the lock; the flag turns the second call into
// nothing. Releasing also frees band and mode, so a lock still running does not outlive the
// window.
void TfmContestNew::LockEntry(bool lock) {
    if (entryLocked_ == lock)
        return;
    entryLocked_ = lock;
    host_.LockEntryPanel(lock);
    if (!lock) {
        host_.EnableBandMode(true, true);
        plugins_.UnloadContestPlugin();
    }
}

bool TfmContestNew::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Remembered for Run, which returns the focus here after a shifted message. The event is
        // passed on because the field still needs it.
        if (watched == &Callsign || watched == &Number)
            lastEdit_ = static_cast<QWidget*>(watched);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    if (key->key() == Qt::Key_QuoteLeft || key->key() == Qt::Key_AsciiTilde) {
        // The key left of the 1 sends message 7 and is consumed even when the keyer is busy, so
        // its character does not land in the field.
        if (!keying_.KeyerBusy())
            Run(ContestEntryFlow::ShiftedKey(7));
        return true;
    }
    if (typed == QStringLiteral("Ё") || typed == QStringLiteral("ё"))
        return true;
    if (watched == &Callsign && key->key() == Qt::Key_Space) {
        Number.setFocus();
        // The caret goes to the end with nothing selected, so further typing adds to the number;
        // FocusNumber selects it for overwriting instead.
        Number.setCursorPosition(int(Number.text().size()));
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (watched == &Callsign)
        Run(flow_.Enter(ContestField::Callsign, CaretAtStart(Callsign), View()));
    else if (watched == &Number)
        Run(flow_.Enter(ContestField::Number, CaretAtStart(Number), View()));
    else if (watched == &EditOf(RSTSent))
        Run(flow_.Enter(ContestField::RstSent, CaretAtStart(EditOf(RSTSent)), View()));
    else
        Run(flow_.Enter(ContestField::RstReceived, CaretAtStart(EditOf(RSTrcvd)), View()));
    // Enter is consumed for the combo boxes too, where an editable QComboBox would otherwise add
    // the typed report to its list.
    return true;
}

void TfmContestNew::closeEvent(QCloseEvent* event) {
    LockEntry(false);
    mainIni_.WriteString(QStringLiteral("Contest"), QStringLiteral("ContestCond"), ContestCond.currentText());
    // The difference is stored only when the operator set it. The constructor takes a stored value
    // as the operator's, so saving the system's offset would fix it for later sessions.
    if (differenceSetByOperator_) {
        storage_.SaveValue(kForm, QStringLiteral("DiffTime.Time"), DiffTime.time());
        storage_.SaveValue(kForm, QStringLiteral("PlusTime.Checked"), PlusTime.isChecked());
    }
    storage_.SaveValue(kForm, QStringLiteral("CbReplacing_9_by_n.Checked"), CbReplacing_9_by_n.isChecked());
    storage_.SaveValue(kForm, QStringLiteral("CbReplacing_0_by_t.Checked"), CbReplacing_0_by_t.isChecked());
    storage_.SaveValue(kForm, QStringLiteral("CbReplacing_1_by_a.Checked"), CbReplacing_1_by_a.isChecked());
    storage_.SaveValue(kForm, QStringLiteral("CQ_Find.Checked"), CQ_Find.isChecked());
    storage_.SaveGeometry(*this);
    // Sending stops while the keyer is still connected, so an OnTX that the stop emits directly
    // still reaches SetPtt and can release the transmitter.
    keying_.StopSending();
    keyer_.disconnect(this);
    if (adm_.ContestWindow == this)
        adm_.ContestWindow = nullptr;
    QMainWindow::closeEvent(event);
}
