/*
 * Builds the window where the operator ticks and fills in log filter criteria, and runs the filter
 * on the grid. FilterSetup creates or brings back the one shared window, and BuildControls makes
 * the widgets and connects their signals. On Filter ON, BitBtn1Click runs ApplyFilter, which takes
 * a snapshot of the widgets through Criteria, hands it to filter_ and moves the grid to its last
 * row. Filter OFF and closing the window both go through filter_.Off(). The widgets hold the state
 * of the form until that snapshot is taken, so a changed field has no effect before the next
 * Filter ON.
 */
#include "logbook/grid/TfmFilterForm.h"
#include "core/ProgressSink.h"
#include "widgets/FormTranslator.h"

#include "core/CallsignRules.h"
#include "core/ProgressJob.h"
#include "data/ModeNameList.h"
#include "data/TAdm.h"
#include "data/sql/DatabaseError.h"
#include "logbook/LogbookLogging.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "widgets/EntryFieldHelpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The spin value is kept under the key this setting always had.
const QString kSpinKey = QStringLiteral("fmCallbookDialog");
const QString kSpinValue = QStringLiteral("RxSpinEdit1_Value");
// A date edit at this date shows nothing: the date is left empty.
const QDate kEmptyDate(1899, 12, 30);
// The order gives the object names Cont1 to Cont7, and BuildControls reads exactly seven entries,
// so this list, Cont_ and that loop must keep the same length.
const QStringList kContinents = {"AF", "AN", "AS", "EU", "NA", "SA", "OC"};

// Set in FilterSetup alone, once the window is fully prepared, and cleared by closeEvent or the
// destructor. A window built directly with the constructor is not registered here.
TfmFilterForm* g_fmFilterForm = nullptr;

// Returns the pointer it was given, with its concrete type, so a widget can be created, named and
// stored in one expression.
template <typename Widget> Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// The texts come back in list order, not in the order in which they were ticked; with nothing
// ticked the result is empty.
QStringList CheckedItems(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked)
            items << list.item(i)->text();
    return items;
}

// Meant for lists whose items are plain numbers, as the zone lists are: toInt gives 0 for a text
// that is not a number.
QList<int> CheckedNumbers(const QListWidget& list) {
    QList<int> numbers;
    for (const QString& item : CheckedItems(list))
        numbers << item.toInt();
    return numbers;
}

// Replaces the whole list, so ticks made earlier are lost. The list widget takes ownership of an
// item at addItem, which is why the unique_ptr lets go only there.
void FillCheckList(QListWidget& list, const QStringList& items) {
    list.clear();
    for (const QString& text : items) {
        auto item = std::make_unique<QListWidgetItem>(text);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        list.addItem(item.release());
    }
}

// Turns the blank marker date back into a null QDate, so that 1899-12-30 never leaves the form as
// if the operator had entered it.
QDate DateOf(const QDateEdit& edit) {
    return edit.date() == kEmptyDate ? QDate() : edit.date();
}

// Values wider than this many characters scroll in their box; shorter ones
// are seen whole however narrow the window is laid out.
constexpr int kShownCharacters = 10;

// A box keeps the width of `characters` wide capitals, so a portable call
// ("UA9XXX/P") stays whole when the window is narrower than its content.
void KeepWidthFor(QLineEdit& edit, int characters) {
    const QFontMetrics metrics = edit.fontMetrics();
    // What the box adds around its text, from its own size for 17 'x'.
    const int frame = edit.sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17;
    // With an 'x' 7 pixels wide and a size hint of 130, the frame is 130 - 7 * 17 = 11; ten 'W' of
    // 12 pixels then give a minimum width of 120 + 11 = 131.
    edit.setMinimumWidth(metrics.horizontalAdvance(QString(characters, QLatin1Char('W'))) + frame);
}

// Runs from textChanged. The blocker keeps setText from raising that signal again, and the cursor
// is put back because setText moves it to the end, which would disturb typing in the middle of a
// text.
void KeepUpperCase(QLineEdit& edit) {
    const QString upper = edit.text().toUpper();
    if (upper == edit.text())
        return;
    const int cursor = edit.cursorPosition();
    const QSignalBlocker blocker(edit);
    edit.setText(upper);
    edit.setCursorPosition(cursor);
}

} // namespace

TfmFilterForm* fmFilterForm() {
    return g_fmFilterForm;
}

// The grid must already have a model, since filter_ is bound to it by reference; FilterSetup
// checks this before it constructs the window.
TfmFilterForm::TfmFilterForm(LogGridView& grid, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), grid_(grid), filter_(*grid.LogModel(), Adm()->LogWorkQuery()) {
    setObjectName(QStringLiteral("fmFilterForm"));
    setWindowTitle(QStringLiteral("Filter Form"));
    BuildControls();
    // BuildControls has to come first, as it creates the spin box and sets its range of 1 to 20. A
    // stored value outside it is clamped, so 50 becomes 20, and a value other than 1 is written
    // back through the valueChanged connection.
    RxSpinEdit1_->setValue(storage_.ReadValue(kSpinKey, kSpinValue, 1).toInt());
}

// Covers deletion by the parent, where no close event need have come. The comparison matters
// because a closed window is deleted later, and by then FilterSetup may have registered a new one.
TfmFilterForm::~TfmFilterForm() {
    if (g_fmFilterForm == this)
        g_fmFilterForm = nullptr;
}

TfmFilterForm* TfmFilterForm::FilterSetup(LogGridView& grid, const QString& calling, const QString& dxPrefix,
                                          const QString& mainPrefix, const QStringList& bands,
                                          QWidget* mainWindow) {
    if (!grid.LogModel() || !grid.LogModel()->IsOpen())
        return nullptr;
    // The call, prefixes and bands are used only when a window is created. One that is already
    // open keeps what the operator entered and is just brought to the front.
    if (!g_fmFilterForm) {
        auto window = std::make_unique<TfmFilterForm>(grid, mainWindow);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // A text that is no call stays as it was.
        QString call = calling;
        ExtractBaseCallsign(call);
        // The presets fill the texts but leave their check boxes unticked, so none of them is
        // marked for filtering until the operator ticks it. Setting them also raises textChanged,
        // so they pass through the same conversions as typed text.
        window->eCall_->setText(call);
        window->eCountry_->setText(dxPrefix);
        window->ePrefix_->setText(mainPrefix);
        try {
            window->SetModeItems(ModeNameList::Read(Adm()->LogWorkQuery()));
        } catch (const DatabaseError& error) {
            // A mode table that cannot be read leaves the mode list empty.
            qCWarning(lcLogbook, "Reading the mode list for the filter failed: %s",
                      qUtf8Printable(error.Message()));
        }
        window->SetBandItems(bands);
        // The parent deletes it; so does closing it.
        g_fmFilterForm = window.release();
    }
    g_fmFilterForm->show();
    g_fmFilterForm->raise();
    g_fmFilterForm->activateWindow();
    return g_fmFilterForm;
}

void TfmFilterForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);

    // Masks and values.
    auto* fields = new QGroupBox(QStringLiteral("Fields"), this);
    auto* fieldGrid = new QGridLayout(fields);
    int row = 0;
    // Adds one line of check box and edit, stores both in the members passed by reference and
    // advances row. The minimum width follows the shorter of the two limits: Users with 7
    // characters gets room for 7, Note with 30 gets room for 10.
    auto addEdit = [&](const QString& checkName, const QString& caption, const QString& editName,
                       int maxLength, QCheckBox*& check, QLineEdit*& edit) {
        check = Named(new QCheckBox(caption, fields), checkName);
        edit = Named(new QLineEdit(fields), editName);
        edit->setMaxLength(maxLength);
        KeepWidthFor(*edit, std::min(maxLength, kShownCharacters));
        fieldGrid->addWidget(check, row, 0);
        fieldGrid->addWidget(edit, row, 1);
        ++row;
    };
    addEdit("cbCall", "Call", "eCall", 15, cbCall_, eCall_);
    addEdit("cbCountry", "Country", "DBEdit1", 15, cbCountry_, eCountry_);
    auto* pickCountry = Named(new QPushButton(QStringLiteral("..."), fields), "SpeedButton5");
    // addEdit has already moved on to the next line, hence row - 1: Country was placed in row 1
    // and left row at 2, and its button belongs in row 1.
    fieldGrid->addWidget(pickCountry, row - 1, 2);
    addEdit("cbPrefix", "Prefix", "ePrefix", 15, cbPrefix_, ePrefix_);
    auto* pickProvince = Named(new QPushButton(QStringLiteral("..."), fields), "BitBtn4");
    fieldGrid->addWidget(pickProvince, row - 1, 2);
    addEdit("cbName", "Name", "eName", 10, cbName_, eName_);
    addEdit("cbQTH", "QTH", "eQTH", 20, cbQTH_, eQTH_);
    for (int i = 0; i < 5; ++i) {
        // The first field has no number: i = 0 gives StateMask and eState, i = 1 gives State1Mask
        // and eState1, and so on up to 4.
        const QString suffix = i == 0 ? QString() : QString::number(i);
        addEdit("State" + suffix + "Mask", "State" + suffix, "eState" + suffix, 10, cbStates_[i],
                eStates_[i]);
    }
    addEdit("cbUsers", "Users", "eUsers", 7, cbUsers_, eUsers_);
    addEdit("GridMask", "Grid", "eGrid", 6, cbGrid_, eGrid_);
    addEdit("IOTAMask", "IOTA", "eIOTA", 6, cbIOTA_, eIOTA_);
    addEdit("NoteMask", "Note", "eNote", 30, cbNote_, eNote_);
    addEdit("QSLViaMask", "QSL via", "eQSLVia", 15, cbQSLVia_, eQSLVia_);
    addEdit("cbQSLInfo", "QSL info", "eQSLInfo", 100, cbQSLInfo_, eQSLInfo_);
    columns->addWidget(fields);

    // QSL states and other lists.
    auto* states = new QGroupBox(QStringLiteral("QSL"), this);
    auto* stateGrid = new QGridLayout(states);
    row = 0;
    // The selected argument is the index chosen at the start; -1 leaves the box with no choice,
    // which Criteria passes on as -1.
    auto addList = [&](const QString& checkName, const QString& caption, const QString& listName,
                       const QStringList& items, int selected, QCheckBox*& check, QComboBox*& list) {
        check = Named(new QCheckBox(caption, states), checkName);
        list = Named(new QComboBox(states), listName);
        list->addItems(items);
        list->setCurrentIndex(selected);
        stateGrid->addWidget(check, row, 0);
        stateGrid->addWidget(list, row, 1);
        ++row;
    };
    // Criteria hands over the index of the chosen entry, not its text, so the order of the entries
    // in these lists carries the meaning: here Yes is 0 and No is 1. Reordering a list or
    // inserting an entry changes what the filter receives.
    const QStringList yesNo = {"Yes", "No"};
    addList("cbMarked", "Marker", "Marked", {"Not marked", "Marked", ""}, 0, cbMarked_, Marked_);
    addList("cbQSLSent", "QSL sent", "QSLsent", {"Sent", "Printed", "Queued", "Wasn't sent"}, 0, cbQSLSent_,
            QSLsent_);
    addList("cbQSL_SENT_VIA", "QSL sent via", "QSL_SENT_VIA",
            {"B - bureau", "D - direct", "E - electronic", "M - manager", "G - GlobalQSL", ""}, 0,
            cbQSL_SENT_VIA_, QSL_SENT_VIA_);
    addList("cbNoCalcDXCC", "Territory set by hand", "NoCalcDXCC", yesNo, -1, cbNoCalcDXCC_, NoCalcDXCC_);
    addList("cbQSLsenttoLotW", "Sent to LoTW", "QSLsenttoLotW", yesNo, -1, cbQSLsenttoLotW_, QSLsenttoLotW_);
    addList("cbQSLRcvd", "QSL received", "QSLrec", yesNo, 0, cbQSLRcvd_, QSLrec_);
    addList("cbQSLRecEqsl", "eQSL received", "QSLRecEqsl", yesNo, 0, cbQSLRecEqsl_, QSLRecEqsl_);
    addList("cbQSLRecLotW", "LoTW confirmed", "QSLRecLotW", yesNo, 0, cbQSLRecLotW_, QSLRecLotW_);
    auto addDate = [&](const QString& checkName, const QString& caption, const QString& editName,
                       QCheckBox*& check, QDateEdit*& edit) {
        check = Named(new QCheckBox(caption, states), checkName);
        edit = Named(new QDateEdit(states), editName);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // The special text is shown while the date equals the minimum, so making the marker date
        // the minimum is what lets the field look blank. The text is one space because Qt treats
        // an empty special text as none.
        edit->setMinimumDate(kEmptyDate);
        edit->setSpecialValueText(QStringLiteral(" "));
        edit->setCalendarPopup(true);
        edit->setDate(kEmptyDate);
        stateGrid->addWidget(check, row, 0);
        stateGrid->addWidget(edit, row, 1);
        ++row;
        // Checking the box starts the date at today.
        connect(check, &QCheckBox::toggled, this, [edit](bool on) {
            // A date picked before the box was ticked is replaced too. Unticking leaves the date
            // as it is; only the flag in the criteria goes off.
            if (on)
                edit->setDate(QDate::currentDate());
        });
    };
    addDate("cbFromDate", "From date", "deFrom", cbFromDate_, deFrom_);
    addDate("cbToDate", "To date", "deTo", cbToDate_, deTo_);
    cbUnknownterritories_ =
        Named(new QCheckBox(QStringLiteral("Unknown territories"), states), "cbUnknownterritories");
    stateGrid->addWidget(cbUnknownterritories_, row++, 0, 1, 2);
    Operation_ = Named(new QCheckBox(QStringLiteral("Operation  'And/Or'"), states), "Operation");
    Operation_->setChecked(true);
    stateGrid->addWidget(Operation_, row++, 0, 1, 2);
    columns->addWidget(states);

    // Check lists.
    auto* lists = new QGroupBox(QStringLiteral("Lists"), this);
    auto* listGrid = new QGridLayout(lists);
    // Each check list takes one column, with its check box in row 0 and the list in row 1. The
    // four of them fill columns 0 to 3, which is why the continent rows below span four columns.
    auto addCheckList = [&](int column, const QString& checkName, const QString& caption,
                            const QString& listName, QCheckBox*& check, QListWidget*& list) {
        check = Named(new QCheckBox(caption, lists), checkName);
        list = Named(new QListWidget(lists), listName);
        listGrid->addWidget(check, 0, column);
        listGrid->addWidget(list, 1, column);
    };
    addCheckList(0, "cbModes", "Modes", "clbModes", cbModes_, clbModes_);
    addCheckList(1, "cbBands", "Bands", "clbBands", cbBands_, clbBands_);
    addCheckList(2, "cbItuzones", "ITU zones", "clbITU", cbItuzones_, clbITU_);
    addCheckList(3, "cbCQzones", "CQ zones", "clbCQ", cbCQzones_, clbCQ_);
    QStringList itu;
    for (int zone = 1; zone <= 75; ++zone)
        itu << QString::number(zone);
    FillCheckList(*clbITU_, itu);
    // The CQ list reuses the first 40 of the 75 zone texts, \"1\" to \"40\".
    FillCheckList(*clbCQ_, itu.mid(0, 40));
    cbContinents_ = Named(new QCheckBox(QStringLiteral("Continents"), lists), "cbContinents");
    listGrid->addWidget(cbContinents_, 2, 0, 1, 4);
    auto* continentRow = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        Cont_[i] = Named(new QCheckBox(kContinents.at(i), lists), QStringLiteral("Cont%1").arg(i + 1));
        continentRow->addWidget(Cont_[i]);
    }
    listGrid->addLayout(continentRow, 3, 0, 1, 4);
    columns->addWidget(lists);

    // QSL card count and the buttons.
    auto* count = new QGroupBox(QStringLiteral("Calculate QSL count"), this);
    auto* countRow = new QHBoxLayout(count);
    cbUniquerecords_ = Named(new QCheckBox(QStringLiteral("Calculate"), count), "cbUniquerecords");
    RxSpinEdit1_ = Named(new QSpinBox(count), "RxSpinEdit1");
    // Raises the value from 0 to 1 before valueChanged is connected further down, so building the
    // form does not overwrite the stored setting.
    RxSpinEdit1_->setRange(1, 20);
    CheckBox1_ =
        Named(new QCheckBox(QStringLiteral("Number of rows in the QSL - Number QSO"), count), "CheckBox1");
    edUnic_ = Named(new QLineEdit(count), "edUnic");
    edUnic_->setReadOnly(true);
    countRow->addWidget(cbUniquerecords_);
    countRow->addWidget(new QLabel(QStringLiteral("Number of rows in the QSL"), count));
    countRow->addWidget(RxSpinEdit1_);
    countRow->addWidget(CheckBox1_);
    countRow->addWidget(new QLabel(QStringLiteral("Number of  the QSL"), count));
    countRow->addWidget(edUnic_);
    layout->addWidget(count);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1_ = Named(new QPushButton(QStringLiteral("Filter ON"), this), "BitBtn1");
    BitBtn1_->setDefault(true);
    BitBtn2_ = Named(new QPushButton(QStringLiteral("Filter OFF"), this), "BitBtn2");
    // There is nothing to switch off yet; BitBtn1Click enables this button after its first run.
    BitBtn2_->setEnabled(false);
    buttons->addWidget(BitBtn1_);
    buttons->addWidget(BitBtn2_);
    layout->addLayout(buttons);

    connect(BitBtn1_, &QPushButton::clicked, this, &TfmFilterForm::BitBtn1Click);
    connect(BitBtn2_, &QPushButton::clicked, this, &TfmFilterForm::BitBtn2Click);
    connect(pickCountry, &QPushButton::clicked, this, &TfmFilterForm::SpeedButton5Click);
    connect(pickProvince, &QPushButton::clicked, this, &TfmFilterForm::BitBtn4Click);
    // The edits are captured by pointer value, so each connection keeps its own edit after the
    // loop has moved on. They are children of this window and are destroyed with it.
    for (QLineEdit* edit : {eCall_, ePrefix_, eQSLVia_})
        connect(edit, &QLineEdit::textChanged, this, [edit] { FixCyrillicLayout(*edit); });
    for (QLineEdit* edit : {eCountry_, eGrid_})
        connect(edit, &QLineEdit::textChanged, this, [edit] { KeepUpperCase(*edit); });
    // The setting is saved at each change, not only on closing, so it survives even if closeEvent
    // does not run.
    connect(RxSpinEdit1_, &QSpinBox::valueChanged, this,
            [this](int value) { storage_.SaveValue(kSpinKey, kSpinValue, value); });
}

void TfmFilterForm::SetModeItems(const QStringList& modes) {
    FillCheckList(*clbModes_, modes);
}

void TfmFilterForm::SetBandItems(const QStringList& bands) {
    FillCheckList(*clbBands_, bands);
}

// Called at each text change of the call, prefix and QSL via fields, the presets of FilterSetup
// included. An empty text has nothing to convert.
void TfmFilterForm::FixCyrillicLayout(QLineEdit& edit) {
    if (edit.text().isEmpty())
        return;
    FixRussianLayoutDxButtonEdit(edit);
}

// Copies flags and values independently: a field's text or index is filled in even when its check
// box is off, so whoever reads the criteria must look at the flag first.
LogFilterCriteria TfmFilterForm::Criteria() const {
    LogFilterCriteria c;
    c.CallMask = cbCall_->isChecked();
    c.eCall = eCall_->text();
    c.cbCountry = cbCountry_->isChecked();
    c.eCountry = eCountry_->text();
    c.cbPrefix = cbPrefix_->isChecked();
    c.ePrefix = ePrefix_->text();
    c.NameMask = cbName_->isChecked();
    c.eName = eName_->text();
    c.QTHMask = cbQTH_->isChecked();
    c.eQTH = eQTH_->text();
    // The criteria have five separate state fields while the form has arrays; these two tables
    // pair them by index. Both need an entry for each element of cbStates_, in the same order, or
    // a mask would go with the wrong text.
    bool* stateChecks[] = {&c.StateMask, &c.State1Mask, &c.State2Mask, &c.State3Mask, &c.State4Mask};
    QString* stateTexts[] = {&c.eState, &c.eState1, &c.eState2, &c.eState3, &c.eState4};
    for (std::size_t i = 0; i < cbStates_.size(); ++i) {
        *stateChecks[i] = cbStates_[i]->isChecked();
        *stateTexts[i] = eStates_[i]->text();
    }
    c.cbUsers = cbUsers_->isChecked();
    c.eUsers = eUsers_->text();
    c.GridMask = cbGrid_->isChecked();
    c.eGrid = eGrid_->text();
    c.IOTAMask = cbIOTA_->isChecked();
    c.eIOTA = eIOTA_->text();
    c.NoteMask = cbNote_->isChecked();
    c.eNote = eNote_->text();
    c.cbMarked = cbMarked_->isChecked();
    c.Marked = Marked_->currentIndex();
    c.QSLViaMask = cbQSLVia_->isChecked();
    c.eQSLVia = eQSLVia_->text();
    c.cbQSLInfo = cbQSLInfo_->isChecked();
    c.eQSLInfo = eQSLInfo_->text();
    c.cbQSLSent = cbQSLSent_->isChecked();
    c.QSLsent = QSLsent_->currentIndex();
    c.cbQSL_SENT_VIA = cbQSL_SENT_VIA_->isChecked();
    c.QSL_SENT_VIA = QSL_SENT_VIA_->currentIndex();
    c.cbNoCalcDXCC = cbNoCalcDXCC_->isChecked();
    c.NoCalcDXCC = NoCalcDXCC_->currentIndex();
    c.cbQSLsenttoLotW = cbQSLsenttoLotW_->isChecked();
    c.QSLsenttoLotW = QSLsenttoLotW_->currentIndex();
    c.cbQSLRcvd = cbQSLRcvd_->isChecked();
    c.QSLrec = QSLrec_->currentIndex();
    c.cbQSLRecEqsl = cbQSLRecEqsl_->isChecked();
    c.QSLRecEqsl = QSLRecEqsl_->currentIndex();
    c.cbQSLRecLotW = cbQSLRecLotW_->isChecked();
    c.QSLRecLotW = QSLRecLotW_->currentIndex();
    c.FromDate = cbFromDate_->isChecked();
    // A ticked box whose date was cleared to the blank marker gives a set flag together with a
    // null date.
    c.deFrom = DateOf(*deFrom_);
    c.ToDate = cbToDate_->isChecked();
    c.deTo = DateOf(*deTo_);
    c.Modes = cbModes_->isChecked();
    c.CheckedModes = CheckedItems(*clbModes_);
    c.Bands = cbBands_->isChecked();
    c.CheckedBands = CheckedItems(*clbBands_);
    c.cbContinent = cbContinents_->isChecked();
    // The caption of the box is itself the code that goes into the criteria, so it has to remain
    // the bare two letters from kContinents.
    for (QCheckBox* continent : Cont_)
        if (continent->isChecked())
            c.Continents << continent->text();
    c.cbITUZones = cbItuzones_->isChecked();
    c.ITUZones = CheckedNumbers(*clbITU_);
    c.cbCQZones = cbCQzones_->isChecked();
    c.CQZones = CheckedNumbers(*clbCQ_);
    c.cbUnknownterritories = cbUnknownterritories_->isChecked();
    c.cbUniquerecords = cbUniquerecords_->isChecked();
    c.Operation = Operation_->isChecked();
    c.RxSpinEdit1 = RxSpinEdit1_->value();
    c.CheckBox1 = CheckBox1_->isChecked();
    return c;
}

void TfmFilterForm::BitBtn1Click() {
    // Both buttons stay off for the whole run, so neither a click nor the Enter key, which checks
    // this button in keyPressEvent, can start a second one meanwhile.
    BitBtn1_->setEnabled(false);
    BitBtn2_->setEnabled(false);
    if (!Adm()->Progress().RunRoutineAsJob(ProgressJob::ApplyFilter, [this] { ApplyFilter(); })) {
        try {
            ApplyFilter();
        } catch (const std::exception& error) {
            // The message box is modal, so the buttons come back only after the operator has
            // dismissed it.
            ShowError(QString::fromLocal8Bit(error.what()));
        }
    }
    BitBtn1_->setEnabled(true);
    // Filter OFF is enabled after a failed run as well, so the operator can still return to the
    // unfiltered log.
    BitBtn2_->setEnabled(true);
}

// Reports failure by throwing, since it normally runs as a job. Without a job runner, BitBtn1Click
// calls it directly and does the catching.
void TfmFilterForm::ApplyFilter() {
    if (!filter_.HasLog())
        return;
    emit LogPageRequested();
    // Cleared before the work starts, so a run that fails or counts no cards does not leave the
    // previous count on show.
    edUnic_->clear();
    // One snapshot serves both the filter and the card count, so the two agree on the settings
    // used.
    const LogFilterCriteria criteria = Criteria();
    ProgressSink& progress = Adm()->Progress();
    if (!filter_.Apply(criteria, progress))
        throw DatabaseError(filter_.LastError());
    // Reached only after a successful Apply; a failure has already left through the throw and does
    // not move the grid.
    grid_.GoLast();
    progress.Progress(5, 5);
    if (criteria.cbUniquerecords)
        edUnic_->setText(QString::number(filter_.QslCardCount(criteria.RxSpinEdit1)));
}

// The button stays off until the next Filter ON has run. The grid goes to its last row even when
// switching off failed and the error was shown.
void TfmFilterForm::BitBtn2Click() {
    BitBtn2_->setEnabled(false);
    if (!filter_.Off())
        ShowError(filter_.LastError());
    grid_.GoLast();
    BitBtn1_->setEnabled(true);
}

// Does nothing until SetCountryPicker has supplied a picker. A cancelled choice leaves the field
// alone, whereas an empty string that was picked does replace the text.
void TfmFilterForm::SpeedButton5Click() {
    if (!countryPicker_)
        return;
    if (const std::optional<QString> picked = countryPicker_(eCountry_->text()))
        eCountry_->setText(*picked);
}

void TfmFilterForm::BitBtn4Click() {
    if (!provincePicker_)
        return;
    if (const std::optional<QString> picked = provincePicker_(ePrefix_->text()))
        ePrefix_->setText(*picked);
}

void TfmFilterForm::ShowError(const QString& message) {
    QMessageBox::critical(this, windowTitle(), message);
}

// Translating at each show, not once in the constructor, applies the language that is set at that
// moment.
void TfmFilterForm::showEvent(QShowEvent* event) {
    FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this,
                                    Adm()->ProgramDir + QStringLiteral("LanguageFile"));
    QWidget::showEvent(event);
}

// Unlike Filter OFF, a failure to end the filter is not reported here; the grid just stays where
// it is.
void TfmFilterForm::closeEvent(QCloseEvent* event) {
    storage_.SaveValue(kSpinKey, kSpinValue, RxSpinEdit1_->value());
    // Closing ends the filter: the grid shows the whole log again.
    if (filter_.Off())
        grid_.GoLast();
    // Cleared here and not left to the destructor, because deletion on close is deferred: a
    // FilterSetup call in between must create a new window, not return this dying one.
    if (g_fmFilterForm == this)
        g_fmFilterForm = nullptr;
    QWidget::closeEvent(event);
}

void TfmFilterForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // The window is a plain QWidget, where Qt does not act on a default button as it does in a
    // dialog, so Enter has to be handled here.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && BitBtn1_->isEnabled()) {
        BitBtn1Click();
        return;
    }
    QWidget::keyPressEvent(event);
}
