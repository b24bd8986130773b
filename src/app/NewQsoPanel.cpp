/*
 * Runs the entry panel for a contact: it builds the fields, mirrors their changes to exchange
 * files and linked windows, has the entered call analysed and hands the finished entry to the save
 * controller. A changed call starts FindPrefixTimer; when it fires, the analysis reads the fields
 * as one value and writes its result back through WriteAnalysedEntry. A save first runs a look-up
 * still waiting, then takes a snapshot with Entry. state_ comes from the save controller and is
 * also given to the analysis, so its flags tie typing, look-up and saving together.
 */
#include "app/NewQsoPanel.h"

#include "app/AppLogging.h"
#include "app/EntryPanelHooks.h"
#include "app/PanelAnalysisHost.h"
#include "core/CallsignRules.h"
#include "core/FrequencyConversion.h"
#include "data/sql/DatabaseError.h"
#include "logbook/entry/ReportLists.h"
#include "platform/CurrentExceptionText.h"
#include "widgets/ColorRef.h"
#include "widgets/EntryFieldHelpers.h"
#include "widgets/EventFilterRemoval.h"
#include "widgets/FieldTextFit.h"
#include "widgets/MessageDisplay.h"
#include "widgets/TextLineHeight.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// Return on the main keyboard and Enter on the keypad have different key codes in Qt; both count.
bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The outside CW keyboard program's message for a changed field: a command
// and the field's code.
enum CwKeyboardCode {
    CwFieldChanged = 131,
    // QTH has a command of its own: its change goes out as 256 with 256, while the call, the sent
    // report and the name go out as 131 with their field code.
    CwQthChanged = 256,
    CwFieldCall = 4,
    CwFieldReportSent = 32,
    CwFieldName = 128,
    CwFieldQth = 256
};

// Link plug-in numbers of the entry fields.
enum LinkControl {
    LinkCalling = 1,
    LinkName = 2,
    LinkQth = 3,
    LinkReportsent = 4,
    LinkReportrcvd = 5,
    LinkBand = 6,
    LinkMode = 7,
    LinkGrid = 8,
    LinkState = 9,
    LinkIota = 10,
    LinkSqlVia = 11,
    LinkNotes = 12
};

// Starts from the field's current palette; with a null base the background stays as it was and
// only the text colour changes.
void SetTextColor(QWidget& widget, const QColor& text, const QColor* base = nullptr) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Text, text);
    if (base)
        palette.setColor(QPalette::Base, *base);
    widget.setPalette(palette);
}

// The light green of fields an earlier contact or the manager table filled.
const int kFilledColorRef = 0xCAF0CC;

// Changes the background alone, so a text colour set earlier survives.
void SetBackground(QWidget& widget, const QColor& base) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, base);
    widget.setPalette(palette);
}

// Even with an equal text, setText moves the cursor to the end and drops the selection, so a field
// that already holds the text is left alone.
void SetTextIfChanged(QLineEdit& field, const QString& text) {
    if (field.text() != text)
        field.setText(text);
}

// Values outside the list may be typed, and NoInsert keeps Enter from adding them to the choices.
void MakeEditableList(QComboBox& box) {
    box.setEditable(true);
    box.setInsertPolicy(QComboBox::NoInsert);
}

// The call analysis's host with the panel's own part: its fields, the picture
// timer, the status text, the typing layout, the rotator and the save.
class PanelAnalysisSide final : public PanelAnalysisHost {
public:
    PanelAnalysisSide(NewQsoPanel& panel, EntryPanelHooks& hooks) : PanelAnalysisHost(hooks), panel_(panel) {}

    // The fields pass to and from the analysis as one AnalysedEntry value, so it needs no access
    // to the widgets.
    AnalysedEntry ReadEntry() const override { return panel_.ReadAnalysedEntry(); }
    void WriteEntry(const AnalysedEntry& entry) override { panel_.WriteAnalysedEntry(entry); }
    // Enabling a timer that already runs begins its wait of 2000 ms again, so the picture waits
    // for the last request.
    void EnableShowImageTimer(bool enabled) override {
        if (enabled)
            panel_.ShowImageTimer.start();
        else
            panel_.ShowImageTimer.stop();
    }
    // The panel resets its own colours first, then the base class does its part.
    void CallInfoCleared(bool correspondentCleared) override {
        panel_.ShowCallInfoCleared(correspondentCleared);
        PanelAnalysisHost::CallInfoCleared(correspondentCleared);
    }
    void SaveQso() override { panel_.SaveQsoExecute(); }
    void ShowStatusText(const QString& text) override { emit panel_.Events().StatusTextShown(text); }
    // The Name and QTH fields type in the layout of that index.
    void ActivateKeyboardLayout(int index) override {
        // An index outside the range from AsTyped to Cyrillic falls back to AsTyped instead of
        // being cast to a layout that does not exist.
        const bool known = index >= int(TypingLayout::AsTyped) && index <= int(TypingLayout::Cyrillic);
        panel_.SetTypingLayout(known ? TypingLayout(index) : TypingLayout::AsTyped);
    }
    void SendToPstRotator(int azimuth, const QString& call,
                          bool /*longPath: the rotator's own box*/) override {
        // The rotator callback is optional; without one the request is dropped.
        if (panel_.TurnRotator)
            panel_.TurnRotator(azimuth, call);
    }

private:
    NewQsoPanel& panel_;
};

} // namespace

// The entry state and save pipeline of a panel that has none given.
struct NewQsoPanel::OwnSave {
    OwnSave(QsoAppender& appender, QsoSaveHooks& hooks, MessageDisplay& messages)
        : saver(state, appender, hooks, messages) {}
    // Must stay above saver: members are built in the order they are declared, and saver's
    // constructor is handed state. Destruction runs the other way and takes saver down first.
    NewQsoEntryState state;
    QsoSaveController saver;
};

// The given controller is used and no OwnSave is made, so the panel works with the entry state of
// that controller.
NewQsoPanel::NewQsoPanel(QsoSaveController& saver, EntryPanelHooks& panelHooks, MessageDisplay& messages,
                         QWidget* parent)
    : NewQsoPanel(nullptr, &saver, panelHooks, messages, parent) {}

// Makes the state and the save pipeline itself and passes a null controller, which tells the
// private constructor to use them.
NewQsoPanel::NewQsoPanel(QsoAppender& appender, QsoSaveHooks& saveHooks, EntryPanelHooks& panelHooks,
                         MessageDisplay& messages, QWidget* parent)
    : NewQsoPanel(std::make_unique<OwnSave>(appender, saveHooks, messages), nullptr, panelHooks, messages,
                  parent) {}

NewQsoPanel::~NewQsoPanel() {
    // The fields and the members eventFilter uses are destroyed after this body. An event sent to
    // a field during that time would still reach the filter, so the filters come off while
    // everything is alive.
    RemoveEventFilters(*this);
}

// One of ownSave and saver must be set; a given saver wins. The initialisers build on each other,
// as saver_ reads ownSave_ and state_ reads saver_, so the class has to declare them in that
// order.
NewQsoPanel::NewQsoPanel(std::unique_ptr<OwnSave> ownSave, QsoSaveController* saver,
                         EntryPanelHooks& panelHooks, MessageDisplay& messages, QWidget* parent)
    : QWidget(parent), AssignEnterKey(this), ownSave_(std::move(ownSave)),
      saver_(saver ? *saver : ownSave_->saver), state_(saver_.State()),
      bands_([](const QString& text) { return FrequencyToDigiBand(text); }), hooks_(panelHooks),
      messages_(messages) {
    setObjectName(QStringLiteral("NewQSOPanel"));

    MakeEditableList(Band);
    MakeEditableList(Mode);
    MakeEditableList(Reportsent);
    MakeEditableList(Reportrcvd);
    Reportsent.addItems(ReportLists::Initial());
    Reportrcvd.addItems(ReportLists::Initial());
    // Filling an empty combo box selects its first row; -1 takes that back, so the panel starts
    // without a report.
    Reportsent.setCurrentIndex(-1);
    Reportrcvd.setCurrentIndex(-1);
    // Entry hands on the index and not the text, so the order of these items matters: 3 is "Wasn't
    // sent", the value at the start and after clearing.
    cbQSLSent.addItems({"Sent", "Printed", "Queued", "Wasn't sent", "Do not send"});
    cbQSLSent.setCurrentIndex(3);
    cbQSL_SENT_VIA.addItems({"", "B - bureau", "D - direct", "E - electronic", "M - manager"});
    cbQSL_SENT_VIA.setCurrentIndex(0);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    mDate.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    mDate.setDate(now.date());
    mTime.setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // Rebuilt without milliseconds: 12:34:56.789 becomes 12:34:56.
    mTime.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    MarkThisQSO.setText(QStringLiteral("Mark this QSO"));
    WorkInRealTime.setText(QStringLiteral("Real time"));
    WorkInRealTime.setChecked(true);
    SaveTimeUTC.setText(QStringLiteral("Save Time and Date re-counted  in UTC"));
    // Real time was checked just above, but its handler is not connected yet, so the state
    // WorkInRealTimeClick would give is set by hand.
    SaveTimeUTC.setEnabled(false);
    CheckCallgign.setText(QStringLiteral("Do not change the data on the correspondent"));
    cbSWLMode.setText(QStringLiteral("SWL mode"));
    cbSWLMode.setToolTip(QStringLiteral("SWL Mode"));
    HRDReverse.setText(QStringLiteral("<->"));
    HRDReverse.setToolTip(QStringLiteral("HRD Reverse"));
    HRDReverse.setEnabled(false);
    eWorked.setToolTip(QStringLiteral("Owner freq for SWL"));
    AutoGrid.setText(QStringLiteral("Auto Grid"));
    AutoGrid.setToolTip(QStringLiteral("Automatic calculation of Grid"));
    Label7.setText(QStringLiteral("Time(UTC)"));
    // Tab leaves the note instead of typing a tab character, so the field order works from here
    // too.
    MNotesForQSO.setTabChangesFocus(true);
    connect(&Territory, &QLineEdit::textChanged, this, [this] { FieldTextFit::ShrinkToFit(Territory); });
    for (QLineEdit* info : {&Territory, &mContinent, &mCQ, &mITU, &mMainPrefix, &mDxPrefix, &Latitude,
                            &Longitude, &Distance, &azimuth}) {
        // Read-only fields take the focus by mouse click alone: Tab passes them, yet their text
        // can be selected and copied.
        info->setReadOnly(true);
        info->setFocusPolicy(Qt::ClickFocus);
    }

    // The object names are also used as keys: the tab order finds fields by them, the award
    // district chooser is given them, and the boxes State1 to State4 show them as placeholders.
    // Changing one here changes all of these.
    const std::pair<QObject*, const char*> names[] = {
        {&Calling, "Calling"},
        {&Band, "Band"},
        {&Mode, "Mode"},
        {&Reportsent, "Reportsent"},
        {&Reportrcvd, "Reportrcvd"},
        {&Name, "Name"},
        {&QTH, "QTH"},
        {&State, "State"},
        {&State1, "State1"},
        {&State2, "State2"},
        {&State3, "State3"},
        {&State4, "State4"},
        {&IOTA, "IOTA"},
        {&SQLVia, "SQLVia"},
        {&mGrid, "mGrid"},
        {&MNotesForQSO, "MNotesForQSO"},
        {&mDate, "mDate"},
        {&mTime, "mTime"},
        {&cbQSLSent, "cbQSLSent"},
        {&cbQSL_SENT_VIA, "cbQSL_SENT_VIA"},
        {&MarkThisQSO, "MarkThisQSO"},
        {&WorkInRealTime, "WorkInRealTime"},
        {&SaveTimeUTC, "SaveTimeUTC"},
        {&CheckCallgign, "CheckCallgign"},
        {&cbSWLMode, "cbSWLMode"},
        {&eWorked, "eWorked"},
        {&HRDReverse, "HRDReverse"},
        {&Label7, "Label7"},
        {&Territory, "Territory"},
        {&mContinent, "mContinent"},
        {&mCQ, "mCQ"},
        {&mITU, "mITU"},
        {&mMainPrefix, "mMainPrefix"},
        {&mDxPrefix, "mDxPrefix"},
        {&Latitude, "Latitude"},
        {&Longitude, "Longitude"},
        {&Distance, "Distance"},
        {&azimuth, "azimuth"},
        {&LabelUser, "LabelUser"},
        {&DiplomLabel, "DiplomLabel"},
        {&AutoGrid, "AutoGrid"},
        {&ShowImageTimer, "ShowImageTimer"},
        {&SaveQso, "SaveQso"},
        {&EmptyQSO, "EmptyQSO"},
        {&EmptyAll, "EmptyAll"},
        {&AddMembers, "AddMembers"},
        {&EndStartQsoTime, "EndStartQsoTime"},
        {&ForworkinthemodeofPileup1, "ForworkinthemodeofPileup1"},
        {&ForsavingofcurrentQSO1, "ForsavingofcurrentQSO1"},
        {&NoneSaveKeyInter, "NoneSaveKeyInter"},
        {&FindPrefixTimer, "FindPrefixTimer"}};
    for (const auto& [object, name] : names)
        object->setObjectName(QLatin1String(name));
    // The hints name the fields in the list of the field order.
    const std::pair<QWidget*, const char*> hints[] = {{&Calling, "Callsign"},
                                                      {&Band, "Band"},
                                                      {&Mode, "Mode"},
                                                      {&Reportsent, "RST sent"},
                                                      {&Reportrcvd, "RST rcvd"},
                                                      {&Name, "Name"},
                                                      {&QTH, "QTH"},
                                                      {&State, "State"},
                                                      {&State1, "State1"},
                                                      {&State2, "State2"},
                                                      {&State3, "State3"},
                                                      {&State4, "State4"},
                                                      {&IOTA, "IOTA"},
                                                      {&SQLVia, "QSL via"},
                                                      {&mGrid, "Grid"},
                                                      {&MNotesForQSO, "Note"},
                                                      {&mDate, "Date"},
                                                      {&mTime, "Time"},
                                                      {&cbQSLSent, "QSL sent"},
                                                      {&cbQSL_SENT_VIA, "QSL sent via"}};
    for (const auto& [field, hint] : hints)
        field->setToolTip(QLatin1String(hint));

    // The starting order for Tab, Enter and the arrow keys; SetTabOrderFields can rearrange it
    // later.
    fieldOrder_ = {&Calling,   &Band,           &Mode,        &Reportsent,     &Reportrcvd,  &Name,
                   &QTH,       &State,          &State1,      &State2,         &State3,      &State4,
                   &IOTA,      &SQLVia,         &mGrid,       &MNotesForQSO,   &mDate,       &mTime,
                   &cbQSLSent, &cbQSL_SENT_VIA, &MarkThisQSO, &WorkInRealTime, &SaveTimeUTC, &eWorked};
    for (QWidget* field : fieldOrder_)
        ServeKeys(*field);
    // These fields are served but stand outside fieldOrder_, so FocusNeighbour does not find them
    // and moves from them to the first field of the order.
    for (QWidget* info : std::initializer_list<QWidget*>{&mDxPrefix, &mCQ, &mITU, &mContinent})
        ServeKeys(*info);

    SaveQso.setText(QStringLiteral("Save Qso"));
    SaveQso.setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    EmptyQSO.setText(QStringLiteral("Clear new QSO"));
    EmptyQSO.setShortcut(QKeySequence(Qt::Key_NumLock));
    EmptyAll.setText(QStringLiteral("Empty all"));
    EmptyAll.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    AddMembers.setText(QStringLiteral("Create waiting list"));
    AddMembers.setShortcut(QKeySequence(Qt::ALT | Qt::Key_Space));
    // CallingChange enables it once the call holds more than blanks.
    AddMembers.setEnabled(false);
    EndStartQsoTime.setShortcut(QKeySequence(Qt::Key_Escape));
    // Shortcuts of the whole window the panel sits in, wherever the focus is.
    for (QAction* action : {&SaveQso, &EmptyQSO, &EmptyAll, &AddMembers, &EndStartQsoTime}) {
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only while its action belongs to a widget, so the actions are added to
        // the panel.
        addAction(action);
    }
    ForworkinthemodeofPileup1.setText(QStringLiteral("For work in pile-up"));
    ForsavingofcurrentQSO1.setText(QStringLiteral("For saving of current QSO"));
    NoneSaveKeyInter.setText(QStringLiteral("None"));
    for (QAction* option : {&ForworkinthemodeofPileup1, &ForsavingofcurrentQSO1, &NoneSaveKeyInter}) {
        option->setCheckable(true);
        AssignEnterKey.addAction(option);
    }
    // The starting choice: Enter moves through the fields and saves nothing until another option
    // is picked.
    NoneSaveKeyInter.setChecked(true);

    FindPrefixTimer.setSingleShot(true);
    // The look-up waits for 200 ms of quiet. A call typed with shorter gaps between its keys is
    // analysed once, after the last of them.
    FindPrefixTimer.setInterval(200);
    ShowImageTimer.setSingleShot(true);
    ShowImageTimer.setInterval(2000);
    // The analysis is built on the host, so the host has to exist first.
    analysisHost_ = std::make_unique<PanelAnalysisSide>(*this, hooks_);
    analysis_ = std::make_unique<CallAnalysis>(state_, *analysisHost_);

    BuildLayout();
    // Tab order is linked pair by pair from front to back. It comes after BuildLayout, which makes
    // the fields children of the panel, because Qt links only widgets of the same window.
    for (size_t i = 1; i < fieldOrder_.size(); ++i)
        setTabOrder(fieldOrder_[i - 1], fieldOrder_[i]);
    // Connected after the starting values are set, so that setting up runs none of these handlers
    // and writes nothing to the exchange files.
    ConnectHandlers();
    // No handler has run yet, so the call gets its first colours by a direct call.
    SetCallingColor();
}

// Places captions and fields in a grid eight columns wide, with the info group to its right. Each
// new layout or label stays in a unique_ptr until a parent or another layout takes it over, which
// is where release is called. The fields are members: they become Qt children of the panel, but
// are destroyed, and so leave their parent, before QWidget's destructor deletes the children that
// remain.
void NewQsoPanel::BuildLayout() {
    QFont callFont = Calling.font();
    // A 10 point font becomes 18 points.
    callFont.setPointSizeF(callFont.pointSizeF() * 1.8);
    callFont.setBold(true);
    Calling.setFont(callFont);
    Calling.setMinimumWidth(220);
    callingButton_ =
        Calling.addAction(style()->standardIcon(QStyle::SP_BrowserReload), QLineEdit::TrailingPosition);
    callingButton_->setToolTip(QStringLiteral("Analyse the call again"));
    connect(callingButton_, &QAction::triggered, this, &NewQsoPanel::CallingButtonClick);

    auto grid = std::make_unique<QGridLayout>();
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    int row = 0;
    auto label = [this](const QString& text, QWidget& buddy) {
        auto caption = std::make_unique<QLabel>(text, this);
        caption->setBuddy(&buddy);
        // The panel is already the caption's parent and will delete it; the layout only places it.
        return caption.release();
    };
    grid->addWidget(label(QStringLiteral("Call"), Calling), row, 0);
    grid->addWidget(&Calling, row, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Band"), Band), row, 4);
    grid->addWidget(&Band, row, 5);
    grid->addWidget(label(QStringLiteral("Mode"), Mode), row, 6);
    grid->addWidget(&Mode, row, 7);
    ++row;
    grid->addWidget(label(QStringLiteral("RST sent"), Reportsent), row, 0);
    grid->addWidget(&Reportsent, row, 1);
    grid->addWidget(label(QStringLiteral("RST rcvd"), Reportrcvd), row, 2);
    grid->addWidget(&Reportrcvd, row, 3);
    grid->addWidget(label(QStringLiteral("Date"), mDate), row, 4);
    grid->addWidget(&mDate, row, 5);
    grid->addWidget(&Label7, row, 6);
    grid->addWidget(&mTime, row, 7);
    ++row;
    grid->addWidget(label(QStringLiteral("Name"), Name), row, 0);
    grid->addWidget(&Name, row, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("QTH"), QTH), row, 4);
    grid->addWidget(&QTH, row, 5, 1, 3);
    ++row;
    grid->addWidget(label(QStringLiteral("State"), State), row, 0);
    grid->addWidget(&State, row, 1);
    auto districts = std::make_unique<QHBoxLayout>();
    for (QLineEdit* district : {&State1, &State2, &State3, &State4}) {
        // Shows "State1" to "State4" in the empty boxes, so the object names must be set before
        // the layout is built.
        district->setPlaceholderText(district->objectName());
        districts->addWidget(district);
    }
    grid->addLayout(districts.release(), row, 2, 1, 6);
    ++row;
    grid->addWidget(label(QStringLiteral("IOTA"), IOTA), row, 0);
    grid->addWidget(&IOTA, row, 1);
    grid->addWidget(label(QStringLiteral("QSL via"), SQLVia), row, 2);
    grid->addWidget(&SQLVia, row, 3);
    grid->addWidget(label(QStringLiteral("Grid"), mGrid), row, 4);
    grid->addWidget(&mGrid, row, 5);
    grid->addWidget(&MarkThisQSO, row, 6, 1, 2);
    ++row;
    grid->addWidget(label(QStringLiteral("QSL sent"), cbQSLSent), row, 0);
    grid->addWidget(&cbQSLSent, row, 1);
    grid->addWidget(label(QStringLiteral("QSL via"), cbQSL_SENT_VIA), row, 2);
    grid->addWidget(&cbQSL_SENT_VIA, row, 3);
    grid->addWidget(label(QStringLiteral("Worked"), eWorked), row, 4);
    grid->addWidget(&eWorked, row, 5);
    grid->addWidget(&cbSWLMode, row, 6);
    grid->addWidget(&HRDReverse, row, 7);
    ++row;
    grid->addWidget(label(QStringLiteral("Note"), MNotesForQSO), row, 0, Qt::AlignTop);
    // Three text lines high at any font size; the fixed height keeps the note from growing with
    // the window.
    MNotesForQSO.setFixedHeight(TextLineHeight(QFontMetrics(MNotesForQSO.font())) * 3);
    grid->addWidget(&MNotesForQSO, row, 1, 1, 7);
    ++row;
    auto checks = std::make_unique<QHBoxLayout>();
    for (QCheckBox* check : {&WorkInRealTime, &SaveTimeUTC, &CheckCallgign, &AutoGrid})
        checks->addWidget(check);
    checks->addStretch();
    grid->addLayout(checks.release(), row, 0, 1, 8);
    // Extra width goes to the columns that hold most fields, while the captions keep their natural
    // width.
    for (int column : {1, 3, 5, 7})
        grid->setColumnStretch(column, 1);

    auto info = std::make_unique<QGroupBox>(QStringLiteral("Info"), this);
    auto infoGrid = std::make_unique<QGridLayout>();
    // As close as the fields beside it: the entry's height is this column's, and a low screen needs the room.
    infoGrid->setVerticalSpacing(3);
    const std::pair<QString, QLineEdit*> infoFields[] = {{QStringLiteral("Country"), &Territory},
                                                         {QStringLiteral("Cont"), &mContinent},
                                                         {QStringLiteral("CQ"), &mCQ},
                                                         {QStringLiteral("ITU"), &mITU},
                                                         {QStringLiteral("Prefix"), &mMainPrefix},
                                                         {QStringLiteral("DXCC"), &mDxPrefix},
                                                         {QStringLiteral("Lat"), &Latitude},
                                                         {QStringLiteral("Lon"), &Longitude},
                                                         {QStringLiteral("Distance"), &Distance},
                                                         {QStringLiteral("Azimuth"), &azimuth}};
    int infoRow = 0;
    for (const auto& [caption, field] : infoFields) {
        infoGrid->addWidget(label(caption, *field), infoRow, 0);
        // The country takes the whole width under its caption: its names are the longest.
        if (field == &Territory)
            infoGrid->addWidget(field, ++infoRow, 0, 1, 2);
        else
            infoGrid->addWidget(field, infoRow, 1);
        // The country takes two rows, because the index also goes up inside its branch: caption in
        // row 0, field in row 1, and "Cont" follows in row 2.
        ++infoRow;
    }
    QFont markFont = LabelUser.font();
    markFont.setBold(true);
    LabelUser.setFont(markFont);
    infoGrid->addWidget(&LabelUser, infoRow++, 1);
    DiplomLabel.setWordWrap(true);
    DiplomLabel.setMaximumWidth(220);
    infoGrid->addWidget(&DiplomLabel, infoRow, 0, 1, 2);
    info->setLayout(infoGrid.release());

    auto layout = std::make_unique<QHBoxLayout>();
    layout->setContentsMargins(4, 4, 4, 4);
    // Stretch 1 gives spare width to the entry grid, so the info group stays about as narrow as
    // its contents.
    layout->addLayout(grid.release(), 1);
    layout->addWidget(info.release());
    setLayout(layout.release());
}

// The field handlers hang on change signals, not on signals for typing alone, so they also run for
// values set by code: a call handed over, an analysis result, a cleared panel. Code that must not
// set them off blocks the signals or writes only a text that differs.
void NewQsoPanel::ConnectHandlers() {
    connect(&Calling, &QLineEdit::textChanged, this, &NewQsoPanel::CallingChange);
    connect(&Name, &QLineEdit::textChanged, this, &NewQsoPanel::NameChange);
    connect(&QTH, &QLineEdit::textChanged, this, &NewQsoPanel::QTHChange);
    connect(&Reportsent, &QComboBox::currentTextChanged, this, &NewQsoPanel::Reportsent1Change);
    connect(&Reportrcvd, &QComboBox::currentTextChanged, this, &NewQsoPanel::Reportrcvd1Change);
    connect(&State, &QLineEdit::textChanged, this, &NewQsoPanel::StateChange);
    // Four boxes share one handler, so each connection captures the box it stands for.
    for (QLineEdit* district : {&State1, &State2, &State3, &State4})
        connect(district, &QLineEdit::textChanged, this, [this, district] { State4Change(*district); });
    connect(&IOTA, &QLineEdit::textChanged, this, &NewQsoPanel::IOTAChange);
    connect(&SQLVia, &QLineEdit::textChanged, this, &NewQsoPanel::SQLViaChange);
    connect(&MNotesForQSO, &QPlainTextEdit::textChanged, this, [this] {
        // A note typed by the operator belongs to the call in the panel at that moment. While the
        // analysis writes, the flag is up and the owner stays the same.
        if (!writingAnalysis_)
            noteCall_ = Calling.text().trimmed();
        emit events_.LinkControlChanged(LinkNotes);
    });
    connect(&eWorked, &QLineEdit::textChanged, this, &NewQsoPanel::eWorkedChange);
    connect(&cbSWLMode, &QCheckBox::toggled, this, &NewQsoPanel::cbSWLModeClick);
    connect(&Mode, &QComboBox::currentTextChanged, this, &NewQsoPanel::ModeChange);
    connect(&Band, &QComboBox::currentTextChanged, this, &NewQsoPanel::BandChange);
    connect(&WorkInRealTime, &QCheckBox::toggled, this, &NewQsoPanel::WorkInRealTimeClick);
    connect(&SaveTimeUTC, &QCheckBox::toggled, this, &NewQsoPanel::SaveTimeUTCClick);
    connect(&CheckCallgign, &QCheckBox::toggled, this, &NewQsoPanel::SetCallingColor);
    connect(&SaveQso, &QAction::triggered, this, &NewQsoPanel::SaveQsoExecute);
    connect(&EmptyQSO, &QAction::triggered, this, &NewQsoPanel::EmptyQSOExecute);
    connect(&EmptyAll, &QAction::triggered, this, &NewQsoPanel::EmptyAllExecute);
    connect(&AddMembers, &QAction::triggered, &events_, &EntryPanelEvents::AddMembersRequested);
    connect(&EndStartQsoTime, &QAction::triggered, this, [this] {
        // Escape closes an open suggestion grid and puts the cursor back at the end of the field
        // it serves. With no grid open nothing happens here.
        if (hooks_.SuggestionGridShown(SuggestionGrid::Name)) {
            hooks_.HideSuggestionGrids();
            FocusAtEnd(Name);
        } else if (hooks_.SuggestionGridShown(SuggestionGrid::City)) {
            hooks_.HideSuggestionGrids();
            FocusAtEnd(QTH);
        }
    });
    connect(&NoneSaveKeyInter, &QAction::triggered, this, &NewQsoPanel::NoneSaveKeyInterClick);
    connect(&FindPrefixTimer, &QTimer::timeout, this, &NewQsoPanel::FindPrefixTimerTimer);
    connect(&ShowImageTimer, &QTimer::timeout, this, &NewQsoPanel::ShowImageTimerTimer);
    // It is the locator field that runs this handler, whatever its name says; mMainPrefix has no
    // handler connected here.
    connect(&mGrid, &QLineEdit::textChanged, this, &NewQsoPanel::mMainPrefixChange);
}

// The field's key events pass through eventFilter first, and returning true there keeps a key from
// the field.
void NewQsoPanel::ServeKeys(QWidget& field) {
    field.installEventFilter(this);
}

// The prefix and its country number are set together: Entry takes the text from the field but the
// number from dxcc_, so changing the field alone would leave the number of the country before.
void NewQsoPanel::SetDxPrefix(const QString& prefix, int dxcc) {
    mDxPrefix.setText(prefix);
    dxcc_ = dxcc;
}

// A new list must not look like a change of mode. With signals blocked ModeChange does not run and
// the reports stay, and the text shown before is put back even if the new list lacks it.
void NewQsoPanel::FillModeList(const QList<ModeRow>& rows) {
    modes_.FillModeList(rows);
    const QSignalBlocker blocker(Mode);
    const QString text = Mode.currentText();
    Mode.clear();
    for (const ModeRow& row : rows)
        Mode.addItem(row.Mode);
    // Adding rows to the emptied box selected row 0; without this the index would name that row
    // while the text says something else.
    Mode.setCurrentIndex(-1);
    Mode.setEditText(text);
}

// Pile-up is asked first and would win if both options were checked; with neither checked the
// answer is None.
EnterKeyOption NewQsoPanel::EnterKey() const {
    if (ForworkinthemodeofPileup1.isChecked())
        return EnterKeyOption::PileUp;
    if (ForsavingofcurrentQSO1.isChecked())
        return EnterKeyOption::SaveCurrentQso;
    return EnterKeyOption::None;
}

// A snapshot in plain values, so later changes or clearing of the fields do not reach it. Dxcc and
// QslInfoSwl are not read from fields; they come from members.
QsoEntry NewQsoPanel::Entry() const {
    QsoEntry e;
    e.Calling = Calling.text();
    e.Band = Band.currentText();
    e.Mode = Mode.currentText();
    e.Reportsent = Reportsent.currentText();
    e.Reportrcvd = Reportrcvd.currentText();
    e.Name = Name.text();
    e.QTH = QTH.text();
    e.State = State.text();
    e.State1 = State1.text();
    e.State2 = State2.text();
    e.State3 = State3.text();
    e.State4 = State4.text();
    e.IOTA = IOTA.text();
    e.SQLVia = SQLVia.text();
    e.mGrid = mGrid.text();
    e.MNotesForQSO = MNotesForQSO.toPlainText();
    e.eWorked = eWorked.text();
    e.mCQ = mCQ.text();
    e.mITU = mITU.text();
    e.mContinent = mContinent.text();
    e.mMainPrefix = mMainPrefix.text();
    e.mDxPrefix = mDxPrefix.text();
    e.Dxcc = dxcc_;
    e.mDate = mDate.date();
    e.mTime = mTime.time();
    // Counts only while the box is enabled, which means Real time is off; in real time the clock
    // fills the fields with UTC.
    e.SaveTimeUTC = SaveTimeUTC.isEnabled() && SaveTimeUTC.isChecked();
    e.QslSentIndex = cbQSLSent.currentIndex();
    e.QslSentViaIndex = cbQSL_SENT_VIA.currentIndex();
    e.MarkThisQSO = MarkThisQSO.isChecked();
    e.SwlMode = cbSWLMode.isChecked();
    e.QslInfoSwl = qslInfoSwl_;
    return e;
}

// --- Change handlers ---------------------------------------------------------------

void NewQsoPanel::CallingChange() {
    // A change of the call takes back the first Enter, so saving by two Enters needs both on the
    // same, unchanged call.
    state_.FEnterArmed = false;
    // During a save, or with no log open, the change stays in the field: nothing is mirrored,
    // announced or looked up.
    if (state_.FSavingQso || !log_.IsOpen())
        return;
    // The locator goes with its call. Clearing it runs mMainPrefixChange, which computes no
    // position because the call is already empty.
    if (Calling.text().trimmed().isEmpty())
        mGrid.clear();
    // This may rewrite the field, so the call is read only afterwards.
    FixRussianLayoutDxButtonEdit(Calling);
    const QString call = Calling.text();
    const QString trimmed = call.trimmed();
    emit events_.CallChanged(call);
    AddMembers.setEnabled(!trimmed.isEmpty());
    exchange_.WriteLogInput(QStringLiteral("Call"), call);
    emit events_.CwKeyboardNotice(CwFieldChanged, CwFieldCall);
    exchange_.WriteVovov(QStringLiteral("Call"), call);
    // Starts as the whole call and is then changed in place by ExtractBaseCallsign; the field
    // keeps the full text.
    state_.FSearchCall = call;
    ExtractBaseCallsign(state_.FSearchCall);
    emit events_.FieldChanged(EntryField::Calling, call);
    emit events_.LinkControlChanged(LinkCalling);
    if (!call.isEmpty())
        emit events_.CallEntered(trimmed, mDate.date());
    // An armed flag means that the writer of the call, such as a key press, starts the timer
    // itself. A call set by other code finds the flag down and gets its look-up here.
    if (!state_.FLookupArmed)
        RestartFindPrefixTimer();
}

void NewQsoPanel::NameChange() {
    // The correction comes first, so that files and linked windows get the corrected name and not
    // the raw typing.
    CapitalizeEdit(Name);
    exchange_.WriteName(Name.text());
    emit events_.FieldChanged(EntryField::Name, Name.text());
    emit events_.CwKeyboardNotice(CwFieldChanged, CwFieldName);
    emit events_.LinkControlChanged(LinkName);
}

void NewQsoPanel::QTHChange() {
    CapitalizeQthEdit(QTH);
    exchange_.WriteQth(QTH.text());
    emit events_.CwKeyboardNotice(CwQthChanged, CwFieldQth);
    emit events_.FieldChanged(EntryField::QTH, QTH.text());
    emit events_.LinkControlChanged(LinkQth);
}

void NewQsoPanel::Reportsent1Change() {
    const QString report = Reportsent.currentText();
    // The files get the whole report, unlike the windows below: "59912" is written in full but
    // goes to them as "599".
    exchange_.WriteBoth(QStringLiteral("RprtSent"), report);
    emit events_.CwKeyboardNotice(CwFieldChanged, CwFieldReportSent);
    // The other windows take the report's first three characters only.
    emit events_.FieldChanged(EntryField::Reportsent, report.left(3));
    emit events_.LinkControlChanged(LinkReportsent);
}

void NewQsoPanel::Reportrcvd1Change() {
    const QString report = Reportrcvd.currentText();
    exchange_.WriteBoth(QStringLiteral("RprtRcvd"), report);
    // Shortened like the sent report. No CW keyboard notice goes out, as the codes above have none
    // for a received report.
    emit events_.FieldChanged(EntryField::Reportrcvd, report.left(3));
    emit events_.LinkControlChanged(LinkReportrcvd);
}

void NewQsoPanel::StateChange() {
    // Corrected before the events go out: they carry no text, so a receiver that reads the field
    // finds the final one.
    FixRussianLayoutEdit(State);
    emit events_.AwardFieldChanged();
    emit events_.LinkControlChanged(LinkState);
}

// Serves State1 to State4 alike. LinkControl has no numbers for them, so the award event is the
// only one sent.
void NewQsoPanel::State4Change(QLineEdit& field) {
    FixRussianLayoutEdit(field);
    emit events_.AwardFieldChanged();
}

void NewQsoPanel::IOTAChange() {
    FixRussianLayoutEdit(IOTA);
    emit events_.AwardFieldChanged();
    emit events_.LinkControlChanged(LinkIota);
}

void NewQsoPanel::SQLViaChange() {
    FixRussianLayoutDxEdit(SQLVia);
    emit events_.LinkControlChanged(LinkSqlVia);
}

void NewQsoPanel::eWorkedChange() {
    FixRussianLayoutEdit(eWorked);
}

void NewQsoPanel::cbSWLModeClick() {
    HRDReverse.setEnabled(cbSWLMode.isChecked());
    // The worked station is a listening report's: a normal contact must not carry its QSL text.
    if (!cbSWLMode.isChecked())
        eWorked.clear();
}

void NewQsoPanel::ModeChange() {
    const QString mode = Mode.currentText();
    if (!mode.trimmed().isEmpty())
        exchange_.WriteVovov(QStringLiteral("Mode"), mode);
    emit events_.FieldChanged(EntryField::Mode, mode);
    // A mode picked or typed that is in the list moves the list to its row;
    // an unknown one keeps the reports of the row before.
    modes_.LocateMode(mode);
    // The choice brings the report list and the report to start with. An error in it is shown, but
    // the rest of the handler still runs with the choice as it is.
    const ReportChoice choice = modes_.ModeChange(mode);
    if (!choice.Error.isEmpty())
        messages_.ShowMessage(choice.Error);
    for (QComboBox* report : {&Reportsent, &Reportrcvd}) {
        // Clearing, filling and setting the text would each announce a change. With signals
        // blocked the boxes change quietly, and the two report handlers are called once below with
        // the final text.
        const QSignalBlocker blocker(report);
        report->clear();
        report->addItems(choice.List);
        report->setCurrentIndex(-1);
        report->setEditText(choice.Report);
    }
    Reportsent1Change();
    Reportrcvd1Change();
    emit events_.ModeChanged(mode, choice);
    emit events_.LinkControlChanged(LinkMode);
}

void NewQsoPanel::SetMode(const QString& name) {
    // The field changes only if the mode list accepts the name; a new text then runs ModeChange,
    // which sets the reports.
    if (modes_.SetMode(name))
        Mode.setEditText(name);
}

void NewQsoPanel::BandChange() {
    const QString band = Band.currentText();
    exchange_.WriteVovov(QStringLiteral("Band"), band);
    // The text may also be a frequency; the constructor gave bands_ the FrequencyToDigiBand
    // function for turning it into a band.
    const QString digiBand = bands_.DigiBand(band);
    const bool newBand = bands_.BandChange(band);
    emit events_.BandChanged(band, digiBand, newBand);
    emit events_.FieldChanged(EntryField::Band, band);
    emit events_.LinkControlChanged(LinkBand);
}

void NewQsoPanel::WorkInRealTimeClick() {
    SaveTimeUTC.setEnabled(!WorkInRealTime.isChecked());
    // Unticking a ticked box runs SaveTimeUTCClick, which also puts the caption back to
    // "Time(UTC)".
    SaveTimeUTC.setChecked(false);
    SetCallingColor();
}

void NewQsoPanel::SaveTimeUTCClick() {
    Label7.setText(SaveTimeUTC.isChecked() ? QStringLiteral("Time(Local)") : QStringLiteral("Time(UTC)"));
}

void NewQsoPanel::SetCallingColor() {
    // The text is black for a live contact and red when the clock is off or the correspondent's
    // data are being held. The background is independent of this and shows whether an earlier
    // contact was found.
    const bool normal = WorkInRealTime.isChecked() && !CheckCallgign.isChecked();
    const QColor base = workedBefore_ ? ColorFromColorRef(kFilledColorRef) : QColor(Qt::white);
    SetTextColor(Calling, normal ? QColor(Qt::black) : QColor(Qt::red), &base);
}

void NewQsoPanel::mMainPrefixChange() {
    FixRussianLayoutDxEdit(mGrid);
    SetTextColor(mGrid, Qt::black);
    // A locator without a call places nothing: the info panel belongs to the entered call.
    // The territory's position, or the typed locator's centre once it names a subsquare.
    if (!Calling.text().trimmed().isEmpty())
        ShowDxPosition(analysis_->FTerritory.Latitude, analysis_->FTerritory.Longitude);
    emit events_.LinkControlChanged(LinkGrid);
}

void NewQsoPanel::NoneSaveKeyInterClick() {
    // Forgets a first Enter pressed under the save option, so it cannot count if that option is
    // chosen again.
    state_.FEnterArmed = false;
}

void NewQsoPanel::ShowClockReading(const QDateTime& utc) {
    // With Real time off, the date and time in the fields are the operator's and stay as entered.
    if (!WorkInRealTime.isChecked())
        return;
    // Set only when it changes: every set repaints the field.
    if (mDate.date() != utc.date())
        mDate.setDate(utc.date());
    mTime.setTime(QTime(utc.time().hour(), utc.time().minute(), utc.time().second()));
}

// --- Call analysis ---------------------------------------------------------------------

void NewQsoPanel::StopLookUp() {
    // Armed means the writer of the call started the look-up; with the look-up
    // stopped, the next writer (a hand-over) must start its own.
    FindPrefixTimer.stop();
    state_.FLookupArmed = false;
}

void NewQsoPanel::RestartFindPrefixTimer() {
    FindPrefixTimer.stop();
    FindPrefixTimer.start();
}

void NewQsoPanel::TypeCall(const QString& call) {
    // Runs CallingChange, which starts the timer itself if the flag is down; the restart below
    // then only begins the wait again. With no log open neither starts it, so no look-up is left
    // waiting.
    Calling.setText(call);
    if (log_.IsOpen()) {
        state_.FLookupArmed = true;
        RestartFindPrefixTimer();
    }
}

void NewQsoPanel::FindPrefixTimerTimer() {
    FindPrefixTimer.stop();
    // Lowered before the analysis, so a call set by code from here on starts a look-up of its own
    // in CallingChange.
    state_.FLookupArmed = false;
    AnalyseCall(Calling.text());
}

void NewQsoPanel::CallingButtonClick() {
    // Forgets the last analysed call, so the button works again on a call that has not changed.
    state_.LastAnalysedCall.clear();
    AnalyseCall(Calling.text());
}

// Errors end here: each std::exception is shown as a message and counts as not found. The timer's
// slot relies on this, since exceptions must not pass through Qt's event loop.
bool NewQsoPanel::AnalyseCall(const QString& text) {
    try {
        const bool found = analysis_->AnalyseCall(text, AnalysisOptions());
        return found;
    } catch (const DatabaseError& error) {
        messages_.ShowMessage(error.Message());
    } catch (const std::exception& error) {
        messages_.ShowMessage(QString::fromUtf8(error.what()));
    }
    return false;
}

CallAnalysisOptions NewQsoPanel::AnalysisOptions() const {
    CallAnalysisOptions options = analysisOptions_ ? analysisOptions_() : CallAnalysisOptions();
    // Set after the callback has filled the options, so the panel's own log state and box replace
    // whatever it gave for these two.
    options.LogOpen = log_.IsOpen();
    options.AutoGrid = AutoGrid.isChecked();
    return options;
}

void NewQsoPanel::SetTerritoryLookup(TerritoryLookupFunction lookup) {
    analysis_->SetTerritoryLookup(std::move(lookup));
}

void NewQsoPanel::SetManagerLookup(CallAnalysis::ManagerLookupFunction lookup) {
    analysis_->SetManagerLookup(std::move(lookup));
}

// Only a pointer is passed on; the panel does not take over ownership.
void NewQsoPanel::SetPreviousContactsDisplay(PreviousContactsDisplay* display) {
    analysis_->SetPreviousContactsDisplay(display);
}

void NewQsoPanel::SetCallbookSources(CallbookSources* sources) {
    analysis_->SetCallbookSources(sources);
}

void NewQsoPanel::ClearCallInfo() {
    analysis_->ClearCallInfo();
}

// Reads all fields into a copy, lets the analysis work out the position from the given point and
// the home position, and writes the copy back; field texts that did not change are left alone.
void NewQsoPanel::ShowDxPosition(double latitude, double longitude) {
    AnalysedEntry entry = ReadAnalysedEntry();
    analysis_->ShowDxPosition(entry, {latitude, longitude}, AnalysisOptions().Home);
    WriteAnalysedEntry(entry);
}

void NewQsoPanel::ShowImageTimerTimer() {
    ShowImageTimer.stop();
    // The callback is optional. It gets the call as it stands now, not as it was when the timer
    // started.
    if (ShowCallPicture)
        ShowCallPicture(Calling.text());
}

AnalysedEntry NewQsoPanel::ReadAnalysedEntry() const {
    AnalysedEntry e;
    // The base part comes from the same snapshot a save uses, so both see the same fields; the
    // lines below add the info panel and the flags.
    static_cast<QsoEntry&>(e) = Entry();
    e.CheckCallgign = CheckCallgign.isChecked();
    e.NoteCall = noteCall_;
    e.Territory = Territory.text();
    e.Latitude = Latitude.text();
    e.Longitude = Longitude.text();
    e.Distance = Distance.text();
    e.azimuth = azimuth.text();
    e.LabelUser = LabelUser.text();
    e.DiplomLabel = DiplomLabel.text();
    e.WorkedBefore = workedBefore_;
    e.ManagerFound = managerFound_;
    return e;
}

// Writes back what an analysis may change; the call, band, mode, date and time are not among it.
// Texts come first and the field colours last, when the flags they depend on are up to date.
void NewQsoPanel::WriteAnalysedEntry(const AnalysedEntry& e) {
    // Writing a field runs its change handler (clean-up, exchange files,
    // linked windows) only when its text changes; the locator's handler
    // stays out of the analysis's own writes.
    SetTextIfChanged(Name, e.Name);
    SetTextIfChanged(QTH, e.QTH);
    SetTextIfChanged(State, e.State);
    SetTextIfChanged(State1, e.State1);
    SetTextIfChanged(State2, e.State2);
    SetTextIfChanged(State3, e.State3);
    SetTextIfChanged(State4, e.State4);
    SetTextIfChanged(IOTA, e.IOTA);
    SetTextIfChanged(SQLVia, e.SQLVia);
    {
        // Without the blocker the write would run mMainPrefixChange, which calls ShowDxPosition
        // and through it this method again.
        const QSignalBlocker blocker(mGrid);
        SetTextIfChanged(mGrid, e.mGrid);
    }
    // An equal note is not written again, because setPlainText resets the cursor and the undo
    // history.
    if (MNotesForQSO.toPlainText() != e.MNotesForQSO) {
        // The analysis's own note does not change whose note it is.
        const QScopedValueRollback<bool> analysing(writingAnalysis_, true);
        MNotesForQSO.setPlainText(e.MNotesForQSO);
    }
    if (Reportsent.currentText() != e.Reportsent)
        Reportsent.setEditText(e.Reportsent);
    if (Reportrcvd.currentText() != e.Reportrcvd)
        Reportrcvd.setEditText(e.Reportrcvd);
    for (const auto& [field, text] :
         {std::pair{&Territory, e.Territory}, std::pair{&mContinent, e.mContinent}, std::pair{&mCQ, e.mCQ},
          std::pair{&mITU, e.mITU}, std::pair{&mMainPrefix, e.mMainPrefix}, std::pair{&Latitude, e.Latitude},
          std::pair{&Longitude, e.Longitude}, std::pair{&Distance, e.Distance},
          std::pair{&azimuth, e.azimuth}}) {
        SetTextIfChanged(*field, text);
        // A country name longer than its field reads from its start.
        field->setCursorPosition(0);
    }
    SetDxPrefix(e.mDxPrefix, e.Dxcc);
    LabelUser.setText(e.LabelUser);
    DiplomLabel.setText(e.DiplomLabel);

    workedBefore_ = e.WorkedBefore;
    managerFound_ = e.ManagerFound;
    // Reads workedBefore_, so it must come after the assignment above.
    SetCallingColor();
    const QColor calling = workedBefore_ ? ColorFromColorRef(kFilledColorRef) : QColor(Qt::white);
    SetBackground(Name, calling);
    SetBackground(QTH, calling);
    // Name and QTH follow the earlier contact, this field the manager flag, so a call not worked
    // before can still have a green manager.
    SetBackground(SQLVia, e.ManagerFound ? ColorFromColorRef(kFilledColorRef) : QColor(Qt::white));
}

void NewQsoPanel::ShowCallInfoCleared(bool correspondentCleared) {
    // Only colours are handled here: the district boxes return to the panel's palette and the
    // locator to black text. If the correspondent was kept, their colours stay too.
    if (correspondentCleared) {
        for (QLineEdit* district : {&State, &State1, &State2, &State3, &State4})
            district->setPalette(palette());
        SetTextColor(mGrid, Qt::black);
    }
}

// --- Saving and clearing ---------------------------------------------------------------

void NewQsoPanel::SaveQsoExecute() {
    SaveQsoTo(nullptr);
}

QsoSaveController::Outcome NewQsoPanel::SaveQsoTo(MessageDisplay* messages) {
    // Unticked before anything else, so an analysis started below reads the entry without the hold
    // on the correspondent's data.
    CheckCallgign.setChecked(false);
    // A second request during a save returns Busy; it neither moves the focus nor starts an
    // analysis.
    if (state_.FSavingQso)
        return QsoSaveController::Outcome::Busy;
    Calling.setFocus();
    // A call typed just before the save has not been analysed yet: its
    // territory and zones must be in the row.
    if (FindPrefixTimer.isActive())
        FindPrefixTimerTimer();
    // The entry is read only now, after an analysis that was still waiting. Clearing is handed
    // over as a callback, so it is up to the controller when the panel is emptied.
    return saver_.SaveQso(Entry(), log_, [this] { EmptyQSOExecute(); }, messages);
}

// The order matters: fields with their handlers first, then the look-up, the remembered call and
// the reports, and at the end the log grid and the focus. A DatabaseError from the grid is shown
// and ends the method before PreviousContactsReset and QsoEmptied go out, with the fields already
// empty.
void NewQsoPanel::EmptyQSOExecute() {
    // Every field cleared below is mirrored to the exchange files; they are written once at the end.
    const ExchangeFiles::Batch exchangeBatch(exchange_);
    emit events_.EmptyQsoStarted();
    cbQSL_SENT_VIA.setCurrentIndex(0);
    CheckCallgign.setChecked(false);
    // Asked before the call is cleared, as QsoEmptied passes it on at the end.
    const bool callWasEmpty = Calling.text().isEmpty();
    for (QLineEdit* district : {&State, &State1, &State2, &State3, &State4})
        district->setPalette(palette());
    // CallingChange lowers it too, but does not run when the call is already empty.
    state_.FEnterArmed = false;

    // Each emptying runs the field's change handler, so the exchange files
    // and the linked windows follow.
    for (QLineEdit* field : {&Calling, &Name, &QTH, &mGrid, &IOTA, &SQLVia})
        field->clear();
    // Comes after the call is cleared, so the note's handler records an empty call as its owner.
    MNotesForQSO.clear();
    // The emptied call needs no analysis: the panel is reset right here, and the
    // reset of an empty call would bring the log's row back in its place.
    StopLookUp();
    // Listening mode keeps the worked station for the other side's report; any other contact starts without it.
    if (!cbSWLMode.isChecked())
        eWorked.clear();
    for (QLineEdit* field : {&State, &State1, &State2, &State3, &State4, &Territory, &mContinent, &mCQ, &mITU,
                             &mMainPrefix, &Latitude, &Longitude, &Distance, &azimuth})
        field->clear();
    SetDxPrefix(QString(), 0);
    LabelUser.clear();
    DiplomLabel.clear();
    // Nothing of the cleared call stays: not its colours, nor its local time.
    workedBefore_ = false;
    managerFound_ = false;
    for (QLineEdit* field : {&Name, &QTH, &SQLVia})
        SetBackground(*field, Qt::white);
    state_.FDxTimeDiff = NewQsoEntryState::UnknownTimeDiff;
    // The info panel is empty now, so the same call typed again must be analysed again.
    state_.LastAnalysedCall.clear();
    state_.FSearchCall.clear();
    MarkThisQSO.setChecked(false);

    // Band and mode are kept for the next contact, so the new report is the one for the mode still
    // shown.
    const QString report = modes_.ReportForClearing(Mode.currentText());
    for (QComboBox* field : {&Reportsent, &Reportrcvd}) {
        // Blocked so that each report is announced once, by the calls below, even if its text is
        // the same as before.
        const QSignalBlocker blocker(field);
        field->setEditText(report);
    }
    Reportsent1Change();
    Reportrcvd1Change();
    state_.FNoCalcDxcc = false;
    QStringList reports;
    for (int i = 0; i < Reportsent.count(); ++i)
        reports << Reportsent.itemText(i);
    emit events_.EntryReset(reports, report);

    cbQSLSent.setCurrentIndex(3);
    const QColor white(Qt::white);
    SetTextColor(Calling, Qt::black, &white);
    SetTextColor(mGrid, Qt::black);

    try {
        hooks_.ReturnLogGridToLastRow();
    } catch (const DatabaseError& error) {
        messages_.ShowMessage(error.Message());
        return;
    }
    state_.FLookupSource = NewQsoEntryState::LookupSourceCleared;
    emit events_.PreviousContactsReset();
    try {
        // The hook may place the focus elsewhere and answers true then; otherwise the first field
        // of the current order gets it.
        if (!hooks_.TakeFocusAfterClear())
            FocusFirstField();
    } catch (...) {
        // focus is a convenience
        qCWarning(lcApp, "Placing the focus after clearing the entry failed: %s",
                  qUtf8Printable(CurrentExceptionText()));
    }
    emit events_.QsoEmptied(callWasEmpty);
}

void NewQsoPanel::EmptyAllExecute() {
    // The contest entry comes first: if the hook says it has done the emptying, the panel is left
    // as it is.
    if (!hooks_.EmptyContestEntry())
        EmptyQSOExecute();
}

// --- Keys --------------------------------------------------------------------------------

bool NewQsoPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QWidget*>(watched);
    const bool nameOrQth = field == &Name || field == &QTH;
    // By the time a key is released its press has already changed the text, so the hook finds the
    // new letter in the field.
    if (event->type() == QEvent::KeyRelease && nameOrQth)
        return hooks_.NameOrQthKeyUp(static_cast<QLineEdit&>(*field), static_cast<const QKeyEvent&>(*event));
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // A key press runs two steps: the key-down handling (navigation, shortcuts),
    // then the character handling, both for the field that had the focus when
    // the key was pressed, even if the first step moved the focus.
    const bool consumed = CallingKeyDown(field, key->key(), key->modifiers());
    bool swallowed = false;
    // Enter is also recognised by its key code, so the character step gets it even when the event
    // carries no text.
    if (!key->text().isEmpty() || IsEnter(key->key()))
        swallowed = CallingKeyPress(field, key->key(), key->text(), key->modifiers());
    // Only a key that neither step took is mapped, and none with Ctrl or Alt, so that Ctrl+C
    // remains a copy.
    if (!consumed && !swallowed && nameOrQth && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        swallowed = TypeInLayout(field, key->text());
    // True keeps the key from the field; false lets the field handle it as usual.
    return consumed || swallowed;
}

bool NewQsoPanel::TypeInLayout(QWidget* field, const QString& text) {
    const QString mapped = MapTypedText(text, typingLayout_);
    // Text the layout does not change goes the normal way through the field. A changed text is
    // inserted here instead, and the original key is dropped.
    if (mapped == text)
        return false;
    // The cast holds because eventFilter calls this for Name and QTH only, which are both line
    // edits.
    static_cast<QLineEdit*>(field)->insert(mapped);
    return true;
}

// Serves all fields with a key filter, not just the call. Special cases come before general ones:
// band list, award districts, waiting list, then moving between fields. True means the key is used
// up and does not reach the field.
bool NewQsoPanel::CallingKeyDown(QWidget* field, int key, Qt::KeyboardModifiers modifiers) {
    const bool upDown = key == Qt::Key_Up || key == Qt::Key_Down;
    const bool report = field == &Reportsent || field == &Reportrcvd;
    if (upDown && field == &Band) {
        // Up and Down pick a row in the band list, so the keys are left to the box.
        hooks_.HideSuggestionGrids();
        return false;
    }
    if (upDown) {
        for (QLineEdit* district : {&IOTA, &State, &State1, &State2, &State3, &State4}) {
            if (field != district)
                continue;
            // An empty answer leaves the district unchanged; the key is used up either way.
            const QString chosen = hooks_.ChooseAwardDistrict(district->objectName(), mDxPrefix.text(),
                                                              district->text(), mMainPrefix.text());
            if (!chosen.isEmpty())
                district->setText(chosen);
            return true;
        }
    }
    if (upDown && field == &Calling && hooks_.WaitingListShown()) {
        // While the waiting list is shown, the arrows walk through it, -1 for Up and 1 for Down,
        // instead of leaving the call.
        hooks_.WaitingListMove(key == Qt::Key_Up ? -1 : 1);
        return true;
    }
    // Alt+Backspace, an undo key on Windows, is swallowed in the served fields.
    if (key == Qt::Key_Backspace && (modifiers & Qt::AltModifier))
        return true;

    bool consumed = false;
    // In Name or QTH with its grid open, the focus goes to the grid and the key is not used up.
    // Enter then also runs CallingKeyPress, which closes a grid still shown and puts the cursor
    // back in its field.
    if (key == Qt::Key_Down || IsEnter(key)) {
        if (field == &Name && hooks_.SuggestionGridShown(SuggestionGrid::Name)) {
            hooks_.FocusSuggestionGrid(SuggestionGrid::Name);
        } else if (field == &QTH && hooks_.SuggestionGridShown(SuggestionGrid::City)) {
            hooks_.FocusSuggestionGrid(SuggestionGrid::City);
        } else {
            hooks_.HideSuggestionGrids();
            // Down in a report box is left to its own list, while Enter moves on from there as
            // from other fields.
            if (!(report && key == Qt::Key_Down)) {
                FocusNeighbour(field, 1);
                consumed = true;
            }
        }
    } else if (key == Qt::Key_Up) {
        hooks_.HideSuggestionGrids();
        if (!report) {
            FocusNeighbour(field, -1);
            consumed = true;
        }
    }
    if (field == &Calling && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        // Deleting changes the call just as typing does, so the look-up is armed and its wait
        // begins again.
        state_.FLookupArmed = true;
        RestartFindPrefixTimer();
    }
    return consumed;
}

bool NewQsoPanel::CallingKeyPress(QWidget* field, int key, const QString& text,
                                  Qt::KeyboardModifiers modifiers) {
    const bool enter = IsEnter(key);
    if (field == &Calling && !enter) {
        // With Alt held the key is a command, such as Alt+S for saving, and not a letter of the
        // call.
        if (modifiers & Qt::AltModifier)
            return false;
        // Without a log typing arms nothing, as the call handler then does nothing.
        if (log_.IsOpen()) {
            state_.FLookupArmed = true;
            RestartFindPrefixTimer();
        }
        return text == QLatin1String(" "); // call signs hold no blanks
    }
    if (!enter)
        return false;
    // Saving takes two Enters in the call field. The first only raises the flag, and
    // CallingKeyDown has already moved the focus on; a second one pressed in the call field finds
    // the flag up and saves.
    if (field == &Calling && EnterKey() == EnterKeyOption::SaveCurrentQso) {
        if (state_.FEnterArmed) {
            SaveQsoExecute();
            return true;
        }
        state_.FEnterArmed = true;
    }
    bool swallowed = false;
    if (hooks_.SuggestionGridShown(SuggestionGrid::Name)) {
        hooks_.HideSuggestionGrids();
        FocusAtEnd(Name);
        swallowed = true;
    } else if (hooks_.SuggestionGridShown(SuggestionGrid::City)) {
        hooks_.HideSuggestionGrids();
        FocusAtEnd(QTH);
        swallowed = true;
    }
    hooks_.HideSuggestionGrids();
    // In pile-up mode a single Enter saves from whichever served field it was pressed in, after
    // the suggestion grids are closed.
    if (EnterKey() == EnterKeyOption::PileUp) {
        SaveQsoExecute();
        return true;
    }
    // FocusNeighbour counts from field and not from the present focus, so running it again after
    // CallingKeyDown ends at the same neighbour.
    if (field == &MNotesForQSO) {
        // The note gets no line breaks from Enter.
        FocusNeighbour(field, 1);
        return true;
    }
    return swallowed;
}

void NewQsoPanel::FocusNeighbour(QWidget* field, int step) {
    const auto count = static_cast<int>(fieldOrder_.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (fieldOrder_[size_t(i)] == field)
            at = i;
    if (at < 0) {
        fieldOrder_.front()->setFocus();
        return;
    }
    // Makes one round without the starting field; if no other field qualifies, the focus stays
    // where it is.
    for (int moved = 1; moved < count; ++moved) {
        // In C++ the remainder of a negative number is not positive, hence the added count. From
        // index 0 with step -1 and 24 fields: (-1 % 24 + 24) % 24 = 23, the last field.
        QWidget* next = fieldOrder_[size_t(((at + step * moved) % count + count) % count)];
        // isVisibleTo asks whether the field would show if the panel did, so this also works
        // before the window is on screen.
        if (next->isEnabled() && next->isVisibleTo(this) && HasTabStop(next)) {
            // With a Tab reason a line edit selects its text, as if Tab itself had been pressed.
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool NewQsoPanel::HasTabStop(const QWidget* field) const {
    // Tests the one bit, because policies such as StrongFocus combine it with others.
    return (field->focusPolicy() & Qt::TabFocus) != 0;
}

QList<EntryFieldOrder::Field> NewQsoPanel::TabOrderFields() const {
    QList<EntryFieldOrder::Field> order;
    for (const QWidget* field : fieldOrder_) {
        QString hint = field->toolTip();
        // A box without a hint, such as MarkThisQSO, is listed under its caption; with neither,
        // the object name is used.
        if (const auto* button = qobject_cast<const QAbstractButton*>(field); hint.isEmpty() && button)
            hint = button->text();
        order.append({field->objectName(), hint.isEmpty() ? field->objectName() : hint, HasTabStop(field)});
    }
    return order;
}

// Applies the wanted sequence and the tab stops, matching fields by object name. A name the panel
// does not know is skipped.
void NewQsoPanel::SetTabOrderFields(const QList<EntryFieldOrder::Field>& order) {
    std::vector<QWidget*> fields;
    for (const EntryFieldOrder::Field& wanted : order) {
        const auto found = std::find_if(fieldOrder_.begin(), fieldOrder_.end(), [&wanted](QWidget* field) {
            return field->objectName() == wanted.Name;
        });
        if (found == fieldOrder_.end())
            continue;
        QWidget* field = *found;
        const Qt::FocusPolicy policy = field->focusPolicy();
        // Only the Tab bit changes: a field without a tab stop can still be clicked, but Tab and
        // FocusNeighbour pass it by.
        field->setFocusPolicy(wanted.TabStop ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                             : Qt::FocusPolicy(policy & ~Qt::TabFocus));
        fields.push_back(field);
    }
    // Fields the order does not name keep their places at the end.
    for (QWidget* field : fieldOrder_) {
        if (std::find(fields.begin(), fields.end(), field) == fields.end())
            fields.push_back(field);
    }
    // Replaced before Qt's chain is rebuilt from it, so Tab, Enter and the arrows follow the same
    // sequence.
    fieldOrder_ = std::move(fields);
    for (size_t i = 1; i < fieldOrder_.size(); ++i)
        setTabOrder(fieldOrder_[i - 1], fieldOrder_[i]);
}

void NewQsoPanel::FocusFirstField() {
    if (!fieldOrder_.empty())
        fieldOrder_.front()->setFocus();
}

void NewQsoPanel::FocusAtEnd(QLineEdit& field) {
    field.setFocus();
    // Moves the cursor without selecting, so the next key adds to the text and does not replace
    // it.
    field.end(false);
}

QStringList NewQsoPanel::BandItems() const {
    QStringList items;
    for (int i = 0; i < Band.count(); ++i)
        items << Band.itemText(i);
    return items;
}

bool NewQsoPanel::HasEnteredCall() const {
    // Blanks alone do not count as a call.
    return !Calling.text().trimmed().isEmpty();
}

void NewQsoPanel::ShowContactForQuickEdit(const QsoRecord& row, const QString& worked) {
    // Leaving SWL mode first clears the worked station of the contact shown before; it is set
    // again below if this one has its own.
    cbSWLMode.setChecked(false);
    // With a log open this can start a look-up. Its timer fires from the event loop, after the
    // fields below have been filled.
    Calling.setText(row.CallSign);
    eWorked.clear();
    if (!worked.isEmpty()) {
        eWorked.setText(worked);
        // Ticking the box leaves eWorked alone, as its handler clears the text only when the box
        // is unticked, so the text may be set first.
        cbSWLMode.setChecked(true);
    }
    // The clock must not overwrite the contact's time.
    WorkInRealTime.setChecked(false);
    mDate.setDate(row.QSODate);
    // The row's time is read as hours and minutes, so "14:05" appears as 14:05:00.
    mTime.setTime(QTime::fromString(row.QSOTime, QStringLiteral("hh:mm")));
    Band.setEditText(row.QSOBand);
    Mode.setEditText(row.QSOMode);
    Name.setText(row.OMName);
    QTH.setText(row.OMQTH);
    State.setText(row.State);
    State1.setText(row.State1);
    State2.setText(row.State2);
    State3.setText(row.State3);
    State4.setText(row.State4);
}
