/*
 * Connects the entry panel with its side windows: the waiting list, the heard-stations list, the
 * listening notes, the field-order dialog and the keyboard-layout dialog. The constructor wires
 * panel events and menu items to the handlers, so the panel, window and dialogs passed in must
 * outlive this object. Work on the call book, the rig and the digital mode goes out through
 * callbacks that are looked up at the moment of use, and so may be plugged in later or not at all.
 * The heard-stations list and the notes are created on demand and held by QPointer, while the
 * waiting list is built at once.
 */
#include "app/EntryHelpers.h"

#include "app/AppLogging.h"
#include "app/NewQsoPanel.h"
#include "app/TFMSetTabStop.h"
#include "app/TfmCallsignList.h"
#include "app/TfmKeyboardLayout.h"
#include "app/TfmRoundMembers.h"
#include "app/TfmSWListening.h"
#include "data/TAdm.h"
#include "data/sql/DatabaseError.h"
#include "logbook/CurrentLogSession.h"
#include "platform/CurrentExceptionText.h"
#include "platform/DataFolder.h"
#include "reference/ReferenceFields.h"
#include "reference/ReferencePicker.h"
#include "reference/ReferenceTableFile.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"
#include "widgets/OperatorDialogs.h"

#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QSaveFile>

namespace {

const QString kWindow = QStringLiteral("TfmEditNewQso");
const QString kPanelSection = QStringLiteral("NewQSOPanel");

void SetupAction(QAction& action, const char* name, const QString& text) {
    action.setObjectName(QString::fromLatin1(name));
    action.setText(text);
}

QMenu* MenuNamed(QWidget& window, const char* name) {
    return window.findChild<QMenu*>(QString::fromLatin1(name));
}

} // namespace

// Members are initialised in the order the class declares them: Suggestions comes before window_
// and so reads the parameter before it is moved from, while roundMembers_ comes after and must use
// window_. Reordering the declarations would break one or the other.
EntryHelpers::EntryHelpers(Window window)
    : Suggestions(window.Panel.Name, window.Panel.QTH, window.Panel), window_(std::move(window)),
      roundMembers_(std::make_unique<TfmRoundMembers>(window_.Panel.Calling, &window_.Widget)) {
    TabIni.SetFilename(QStringLiteral("TabSettings"));
    connect(&TabIni, &TIni::WriteFailed, this,
            [this](const QString& message) { window_.Dialogs.ShowError(message); });
    // Goes through RunSaveInCallbook instead of copying the callback, which is still empty at this
    // point, and so also keeps its exceptions out of the waiting list.
    roundMembers_->SaveInCallbook = [this] { RunSaveInCallbook(); };
    SetupAction(SWListening, "SWListening1", QStringLiteral("S.W.Listening"));
    SetupAction(AddtoCallsignlist, "AddtoCallsignlist", QStringLiteral("Add to Call-sign list"));
    AddtoCallsignlist.setToolTip(QStringLiteral("Add to Call-sign list"));
    SetupAction(NewQsoFieldOrder, "NewQsoFieldOrder", QStringLiteral("Fields order"));
    SetupAction(KeyboardLayout1, "KeyboardLayout1", QStringLiteral("Keyboard Layout"));
    // The data module is fetched anew at each lookup, because it may be absent or its database
    // closed at that moment; the grids then simply get no suggestions.
    Suggestions.SetLookup([](SuggestionLists::List list, const QString& typed) {
        TAdm* adm = Adm();
        if (!adm || !adm->Connection().isOpen())
            return QStringList();
        return SuggestionLists::Find(adm->WorkConnection(), list, typed);
    });
    ConnectPanel();
    PlaceInMenus();
}

EntryHelpers::~EntryHelpers() = default;

TfmCallsignList* EntryHelpers::CallsignListWindow() const {
    return callsignList_;
}

TfmSWListening* EntryHelpers::SWListeningWindow() const {
    return swListening_;
}

QStringList EntryHelpers::KeyboardLayouts() {
    return {QStringLiteral("As the system types"), QStringLiteral("Latin"),
            QStringLiteral("Cyrillic (ЙЦУКЕН)")};
}

void EntryHelpers::ConnectPanel() {
    NewQsoPanel& panel = window_.Panel;
    const EntryPanelEvents& events = panel.Events();
    connect(&events, &EntryPanelEvents::AddMembersRequested, this, &EntryHelpers::AddMembersExecute);
    connect(&events, &EntryPanelEvents::CallChanged, roundMembers_.get(),
            &TfmRoundMembers::UpdateCurrentMember);
    connect(&panel.Saver(), &QsoSaveController::QsoSaveFinished, roundMembers_.get(),
            &TfmRoundMembers::NextMember);
    connect(&panel.HRDReverse, &QPushButton::clicked, this, &EntryHelpers::HRDReverseClick);
    // Enter in a grid goes on to the field after the one it filled.
    connect(&Suggestions, &EntrySuggestionGrids::SuggestionTaken, &panel,
            [&panel](QLineEdit& field) { panel.FocusAfter(field); });
    connect(&SWListening, &QAction::triggered, this, &EntryHelpers::SWListeningClick);
    connect(&AddtoCallsignlist, &QAction::triggered, this, &EntryHelpers::AddtoCallsignlistExecute);
    connect(&NewQsoFieldOrder, &QAction::triggered, this, &EntryHelpers::NewQsoFieldOrderClick);
    connect(&KeyboardLayout1, &QAction::triggered, this, &EntryHelpers::KeyboardLayout1Click);
}

void EntryHelpers::PlaceInMenus() {
    if (QMenu* offer = MenuNamed(window_.Widget, "Offerfromthelist1"))
        offer->addActions({&Suggestions.aname1, &Suggestions.aQTH1});
    if (QMenu* settings = MenuNamed(window_.Widget, "Settings1")) {
        // On an empty menu value(0) gives null, and insertActions with a null position appends, so
        // both cases work without a separate branch.
        QAction* first = settings->actions().value(0);
        settings->insertActions(first, {&NewQsoFieldOrder, &KeyboardLayout1});
    }
    // This menu is matched by its shown title, not by object name as the two above, so the text
    // has to be exactly "QSO" when the helpers are constructed.
    for (QAction* menu : window_.Widget.menuBar()->actions()) {
        if (menu->menu() && menu->text() == QLatin1String("QSO")) {
            menu->menu()->addSeparator();
            menu->menu()->addActions({&AddtoCallsignlist, &SWListening});
        }
    }
    window_.Widget.addAction(&AddtoCallsignlist);
}

// Every call-book save of this class passes here. An unset callback is skipped and any exception
// ends as a log warning, so the steps after it, such as clearing the call or swapping the two
// calls, still run.
void EntryHelpers::RunSaveInCallbook() {
    try {
        if (SaveInCallbook)
            SaveInCallbook();
    } catch (...) {
        // What was typed about the station is a convenience for later.
        qCWarning(lcApp, "Saving the entry in the call book failed: %s",
                  qUtf8Printable(CurrentExceptionText()));
    }
}

// --- Waiting list ------------------------------------------------------------------------

void EntryHelpers::AddMembersExecute() {
    NewQsoPanel& panel = window_.Panel;
    const QString call = panel.Calling.text();
    if (call.trimmed().isEmpty())
        return;
    if (roundMembers_->isHidden())
        roundMembers_->show();
    // The save runs while the panel still holds the station's call and details; clearing the call
    // field first would leave the callback an entry without its call. The focus then returns to
    // the call field for the next member.
    roundMembers_->AddMember(call);
    RunSaveInCallbook();
    panel.Calling.clear();
    panel.Calling.setFocus();
}

// --- Listening mode -------------------------------------------------------------------------

void EntryHelpers::HRDReverseClick() {
    NewQsoPanel& panel = window_.Panel;
    if (!panel.cbSWLMode.isChecked())
        return;
    // The entry is saved before the swap, while the call field still has the station the other
    // fields were typed for. Afterwards the two calls have changed places: with A in Calling and B
    // in eWorked, Calling shows B and eWorked shows A. Outside listening mode the button does
    // nothing.
    RunSaveInCallbook();
    const QString heard = panel.Calling.text();
    panel.Calling.setText(panel.eWorked.text());
    panel.eWorked.setText(heard);
}

void EntryHelpers::AddtoCallsignlistExecute() {
    if (!callsignList_)
        OpenCallsignList();
    // The list is opened even when no call is entered; the blank check only prevents an empty row.
    const QString call = window_.Panel.Calling.text();
    if (!call.trimmed().isEmpty())
        AddToCallsignList(call, false);
}

void EntryHelpers::ToggleCallsignList() {
    if (callsignList_)
        callsignList_->close();
    else
        OpenCallsignList();
}

void EntryHelpers::OpenCallsignList() {
    // Callers check that callsignList_ is null first, since this assignment would drop the pointer
    // to a window already open. The pointer turns null by itself once the window is deleted.
    callsignList_ = new TfmCallsignList(DataFolder::Path() + QStringLiteral("Callign_list.dat"), &window_.Widget);
    TfmCallsignList& list = *callsignList_;
    list.TuneRig = [this](qint64 hz) {
        if (TuneRig)
            TuneRig(hz);
    };
    list.SetRigMode = [this](int mode) {
        if (SetRigMode)
            SetRigMode(mode);
    };
    list.TakeCall = [this](const QString& call) { window_.Panel.Calling.setText(call); };
    // The list is captured by reference because the callback is stored in that same window and
    // cannot outlive it. Without a digital-mode callback the result is false, meaning the row was
    // not taken back there.
    list.TuneDigital = [this, &list](int row) { return DigitalRecall && DigitalRecall(list.Rows, row); };
    list.PasteRow = [this, &list](int row) { PasteCallsignRow(list.Rows, row); };
    const auto showError = [this](const QString& message) { window_.Dialogs.ShowError(message); };
    connect(&list, &TfmCallsignList::SaveFailed, this, showError);
    connect(&list, &TfmCallsignList::RowRefused, this, showError);
    list.show();
    // A load error is reported only after the window is shown, so the list stays open and usable
    // behind the message.
    if (!list.LoadError().isEmpty())
        window_.Dialogs.ShowError(list.LoadError());
}

void EntryHelpers::PasteCallsignRow(const CallsignList& rows, int row) {
    NewQsoPanel& panel = window_.Panel;
    const std::pair<CallsignList::Column, QLineEdit*> fields[] = {
        {CallsignList::OMName, &panel.Name},  {CallsignList::OMQTH, &panel.QTH},   {CallsignList::mGrid, &panel.mGrid},
        {CallsignList::IOTA, &panel.IOTA},    {CallsignList::SQLVia, &panel.SQLVia}, {CallsignList::State, &panel.State},
        {CallsignList::State1, &panel.State1}, {CallsignList::State2, &panel.State2}, {CallsignList::State3, &panel.State3},
        {CallsignList::State4, &panel.State4}};
    // Blank cells are skipped, so a row that holds only a name fills Name and leaves what was
    // typed in the other fields. The call itself is not among the pairs; TakeCall sets it.
    for (const auto& [column, field] : fields) {
        const QString text = rows.Value(row, column);
        if (!text.trimmed().isEmpty())
            field->setText(text);
    }
}

void EntryHelpers::AddToCallsignList(const QString& call, bool force) {
    if (!callsignList_)
        return;
    const NewQsoPanel& panel = window_.Panel;
    CallsignList::Station station;
    station.Call = call;
    station.Utc = panel.mTime.time().toString(QStringLiteral("HH:mm:ss"));
    station.Mode = panel.Mode.currentText();
    station.Name = panel.Name.text();
    station.QTH = panel.QTH.text();
    station.Grid = panel.mGrid.text();
    station.IOTA = panel.IOTA.text();
    station.SQLVia = panel.SQLVia.text();
    station.States = {panel.State.text(), panel.State1.text(), panel.State2.text(), panel.State3.text(),
                      panel.State4.text()};
    CallsignList::Rig rig;
    // Without a data module the rig keeps its default values, and the tuning is derived from
    // those.
    if (const TAdm* adm = Adm()) {
        rig.Hz = adm->RigFrequency;
        rig.Mode = QString::number(adm->RigMode);
    }
    // The rig's tuning is only the starting value: DigitalHeard receives station and tuning by
    // reference and may replace parts of both. The station must therefore be filled before that
    // call, and AddHeard must come after it.
    CallsignList::Tuning tuning = CallsignList::RigTuning(rig);
    // The digital-mode window notes the entry's details only for the call being worked.
    if (DigitalHeard && DigitalHeard(station, tuning))
        station.WithDetails = panel.Calling.text() == call;
    callsignList_->Rows.AddHeard(station, tuning, force);
}

void EntryHelpers::SWListeningClick() {
    if (swListening_)
        return;
    // Notes need an open log, so without one the operator gets the log selector and has to choose
    // the command again afterwards. A window that already exists is left as it is.
    if (!window_.Log.Current()) {
        window_.DropDownLogSelector();
        return;
    }
    swListening_ = new TfmSWListening(
        DataFolder::Path() + QStringLiteral("SWL.dat"),
        [this] { return window_.Utc().toString(QStringLiteral("HH")); },
        [this](qint64 hz) {
            if (TuneRig)
                TuneRig(hz);
        },
        &window_.Widget);
    connect(swListening_, &TfmSWListening::SaveFailed, this,
            [this](const QString& message) { window_.Dialogs.ShowError(message); });
    swListening_->show();
}

// --- Field order ---------------------------------------------------------------------------------

void EntryHelpers::NewQsoFieldOrderClick() {
    NewQsoPanel& panel = window_.Panel;
    TFMSetTabStop dialog(panel.TabOrderFields(), &window_.Widget);
    if (window_.Dialogs.ExecModal(dialog) != QDialog::Accepted)
        return;
    panel.SetTabOrderFields(dialog.Order());
    // The order is read back from the panel instead of taken from the dialog, so the settings hold
    // what the panel actually adopted.
    EntryFieldOrder::Save(TabIni, kPanelSection, panel.TabOrderFields());
}

void EntryHelpers::ApplyTabOrder() {
    NewQsoPanel& panel = window_.Panel;
    // The panel's present order is handed in as the base the stored settings are applied to, so
    // the panel's fields must exist before this is called.
    panel.SetTabOrderFields(EntryFieldOrder::Apply(TabIni, kPanelSection, panel.TabOrderFields()));
}

// --- Keyboard layout --------------------------------------------------------------------------------

void EntryHelpers::KeyboardLayout1Click() {
    FormStorage& storage = window_.Storage;
    const QString area = QStringLiteral("KeyboardLayoutRus");
    const QString others = QStringLiteral("KeyboardLayoutIngl");
    TfmKeyboardLayout dialog(KeyboardLayouts(), window_.KeyboardPrefixes, &window_.Widget);
    if (const TAdm* adm = Adm())
        FormTranslator::TranslateWindow(adm->Language, adm->ProgramDir, &dialog);
    dialog.PickCountry = [this](const QString& preset) { return PickCountryPrefix(preset); };
    // Both rows are restored before the signals are connected; otherwise merely opening the dialog
    // would already switch the panel's typing layout.
    dialog.ListBox1.setCurrentRow(storage.ReadValue(kWindow, area, 0).toInt());
    dialog.ListBox2.setCurrentRow(storage.ReadValue(kWindow, others, 0).toInt());
    // A layout clicked is tried at once.
    NewQsoPanel& panel = window_.Panel;
    // Remembered before any row can be clicked, so that cancelling undoes every layout tried. A
    // list without a current row reports -1, which the handler raises to 0, the first layout.
    const TypingLayout before = panel.CurrentTypingLayout();
    for (QListWidget* list : {&dialog.ListBox1, &dialog.ListBox2})
        connect(list, &QListWidget::currentRowChanged, &panel,
                [&panel](int row) { panel.SetTypingLayout(TypingLayout(std::max(row, 0))); });
    if (window_.Dialogs.ExecModal(dialog) != QDialog::Accepted) {
        panel.SetTypingLayout(before);
        return;
    }
    storage.SaveValue(kWindow, area, dialog.ListBox1.currentRow());
    storage.SaveValue(kWindow, others, dialog.ListBox2.currentRow());
    // The shared list changes before the file is written, so the new prefixes apply in this
    // session even if writing fails and the error is shown.
    window_.KeyboardPrefixes = dialog.Prefixes();
    const QString path = DataFolder::Path() + QStringLiteral("KeyboardPrefixList.dat");
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write leaves the previous list intact. Each prefix takes one line ending in CR LF: "UA" and
    // "UR" give eight bytes.
    QSaveFile file(path);
    QByteArray lines;
    for (const QString& prefix : window_.KeyboardPrefixes)
        lines += prefix.toUtf8() + "\r\n";
    // The order of the checks matters: nothing is written unless the file opened, and commit is
    // reached only after the full byte count went out.
    if (!file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size() || !file.commit())
        window_.Dialogs.ShowError(QStringLiteral("The prefix list could not be written to %1").arg(path));
}

std::optional<QString> EntryHelpers::PickCountryPrefix(const QString& preset) {
    ReferenceTableFile countries(ReferenceTableKind::Country);
    QString error;
    // A load that reports failure but still yielded rows is good enough to pick from; only a
    // failure with an empty table gives up.
    if (!countries.Load(&error) && countries.RowCount() == 0) {
        window_.Dialogs.ShowError(error);
        return std::nullopt;
    }
    TfmARRLlist picker(countries, &window_.Widget);
    picker.SearchBox->setText(preset);
    if (const TAdm* adm = Adm())
        FormTranslator::TranslateWindow(adm->Language, adm->ProgramDir, &picker);
    // Accepting without a selected row counts as cancelling, since the row number is used to read
    // the table below.
    if (window_.Dialogs.ExecModal(picker) != QDialog::Accepted || picker.ChosenRow() < 0)
        return std::nullopt;
    // The list is matched against the prefix the call analysis shows.
    return ReferenceFields::CleanArrlPrefix(countries.Text(picker.ChosenRow(), QStringLiteral("ARRLPrefix")));
}
