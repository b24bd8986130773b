/*
 * Shows one contact of a log in a tabbed form and writes it back. record_ holds the row as last
 * read or stored; ShowRecord spreads it over the fields and Shown gathers the fields into a copy
 * of it, so a pending change is a difference between the two. Field signals end in UpdateButtons,
 * which refreshes Apply and Undo through link_ and locks the grid of the "Log" page while a change
 * is pending. Store writes the row first, the award marks second, and then shows the stored
 * contact again; UndoClick shows record_ again without reading the row.
 */
#include "logbook/edit/TfmEditQso.h"
#include "widgets/FormTranslator.h"

#include "data/TAdm.h"
#include "logbook/edit/AutoCreditPage.h"
#include "data/sql/DatabaseError.h"
#include "logbook/LogbookLogging.h"
#include "logbook/entry/SatelliteLists.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/qsl/TfmManager.h"
#include "platform/IniDocument.h"
#include "reference/ReferenceFields.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferencePicker.h"
#include "reference/ReferenceTableFile.h"
#include "reference/TPrefixList.h"
#include "widgets/EntryFieldHelpers.h"
#include "widgets/GridLayoutStore.h"
#include "widgets/GridRegistryLayout.h"
#include "widgets/TDBrBitBtn.h"
#include "widgets/TDataSetLink.h"
#include "widgets/TextFileEditor.h"
#include "widgets/WindowPlacement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <tuple>

namespace {

// Where the "Log" page keeps its column layout in the registry store.
QString LogPageLayoutKey() {
    return GridLayoutStore::CommonKey(QStringLiteral("Grid1"));
}

const QString TimeFormat = QStringLiteral("hh:mm");
// The date edits show this day as empty: a date column without a value.
const QDate NoDate(1899, 12, 30);

// The QSL-sent states in the order of the radio group.
const QStringList SentStates{QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("Q"),
                             QStringLiteral("F"), QStringLiteral("N")};

// Route letters with their captions; the first item stores the empty text.
const QList<std::pair<QString, QString>> Routes{{QString(), QString()},
                                                {QStringLiteral("B"), QStringLiteral("B - bureau")},
                                                {QStringLiteral("D"), QStringLiteral("D - direct")},
                                                {QStringLiteral("E"), QStringLiteral("E - electronic")},
                                                {QStringLiteral("M"), QStringLiteral("M - manager")},
                                                {QStringLiteral("G"), QStringLiteral("G - GlobalQSL")}};

// Counterpart of ShowDate: the placeholder day turns back into a null date, so an empty date
// column passes through the edit and still compares equal to the record.
QDate DateOf(const QDateEdit* edit) {
    return edit->date() == NoDate ? QDate() : edit->date();
}

// QDateEdit ignores an invalid date, so without the placeholder an empty column would leave the
// previous contact's date standing in the edit.
void ShowDate(QDateEdit* edit, const QDate& date) {
    edit->setDate(date.isValid() ? date : NoDate);
}

// The country row of an ARRL prefix or of a DXCC number in the country table.
const TPrefixEntry* CountryOfPrefix(const QString& arrlPrefix) {
    const QString wanted = arrlPrefix.trimmed();
    // Turned away first, so that a blank prefix cannot match a table row whose own prefix is
    // blank.
    if (wanted.isEmpty())
        return nullptr;
    for (const TPrefixEntry& entry : CountryPrefixes().Entries()) {
        if (entry.ARRLPrefix.compare(wanted, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

const TPrefixEntry* CountryOfDxcc(const QString& dxcc) {
    bool number = false;
    const int value = dxcc.trimmed().toInt(&number);
    // The whole text has to be a number: " 54 " looks up 54, while "UA" or an empty text finds no
    // country.
    if (!number)
        return nullptr;
    for (const TPrefixEntry& entry : CountryPrefixes().Entries()) {
        if (entry.DXCC == value)
            return &entry;
    }
    return nullptr;
}

// The log columns the "Log" page shows; the others are hidden.
const QStringList LogPageColumns{
    QStringLiteral("QSODate"), QStringLiteral("QSOBand"), QStringLiteral("CallSign"),
    QStringLiteral("QSOMode"), QStringLiteral("QSOTime"), QStringLiteral("OMName"),
    QStringLiteral("OMQTH"),   QStringLiteral("State"),   QStringLiteral("Grid"),
    QStringLiteral("State1"),  QStringLiteral("State2"),  QStringLiteral("State3"),
    QStringLiteral("State4")};

// Brings a one-digit zone to two places: "5" becomes "05", while "14" and an empty text only lose
// their outer blanks.
QString PadZone(const QString& zone) {
    const QString trimmed = zone.trimmed();
    return trimmed.size() == 1 ? QLatin1Char('0') + trimmed : trimmed;
}

// The contact as the record set of the Apply and Undo buttons: in edit
// state while the fields differ from the stored row.
class EditQsoLink final : public TDataSetLink {
public:
    explicit EditQsoLink(TfmEditQso& dialog) : TDataSetLink(&dialog), dialog_(dialog) {}

    State DataSetState() const override {
        // Worked out from the fields at each question, so no separate "modified" flag has to be
        // kept in step with them.
        return !dialog_.Loaded() ? State::Inactive : dialog_.Pending() ? State::Edit : State::Browse;
    }
    bool IsEmpty() const override { return !dialog_.Loaded(); }
    bool IsFirst() const override { return true; }
    bool IsLast() const override { return true; }
    bool CanModify(const QString&) const override { return dialog_.Loaded(); }
    bool FieldIsNull(const QString&) const override { return false; }
    bool Post() override {
        // The text is kept for LastError. Store refreshes the buttons itself only when it
        // succeeds, so the signal after it also covers a write that failed.
        error_ = dialog_.Store();
        emit Changed();
        return error_.isEmpty();
    }
    bool Cancel() override {
        dialog_.UndoClick();
        return true;
    }
    QString LastError() const override { return error_; }

private:
    TfmEditQso& dialog_;
    QString error_;
};

} // namespace

// The order of the steps matters. BuildContact creates the satellite lists that are filled right
// after it, the pages create the widgets that LoadRow fills, and link_ has to exist before the
// buttons take it as their source. ConnectCleanUp runs over the registered fields, so it comes
// after the last of them is built. LoadRow comes last because it touches nearly everything before
// it, AutoCredits included.
TfmEditQso::TfmEditQso(LogTableWriter writer, qint64 key, QWidget* parent, TerritoryFinder findTerritory,
                       const QString& programDir)
    : QDialog(parent), writer_(std::move(writer)), findTerritory_(std::move(findTerritory)) {
    setObjectName(QStringLiteral("TfmEditQso"));
    setWindowTitle(QStringLiteral("Edit QSO information"));
    Today = [] { return QDate::currentDate(); };
    // A failed query is shown as a message and gives an empty list, so the manager window still
    // opens, just without rows.
    ManagerRows = [this]() -> QList<QslManagerLookup::Row> {
        try {
            if (TAdm* adm = Adm())
                return QslManagerLookup::Rows(adm->WorkConnection());
        } catch (const DatabaseError& error) {
            messages_.ShowMessage(error.Message());
        }
        return {};
    };
    // This default ignores the column name and the DXCC prefix: the six district buttons share the
    // province list, and a replacement may tell them apart.
    ChooseAwardDistrict = [this](const QString&, const QString&, const QString& current,
                                 const QString& mainPrefix) { return ChooseProvinceDistrict(current, mainPrefix); };
    EditListFile = [this](const QString& path) {
        TextFileEditor editor(path, this);
        if (Adm())
            FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, &editor);
        return RunChooser(editor) == QDialog::Accepted;
    };

    // A directory passed in wins over the program's own. File names are appended to it as they
    // are, so it has to end with a separator.
    programDir_ = programDir.isEmpty() && Adm() ? Adm()->ProgramDir : programDir;
    auto* contact = BuildContact();
    cboxSatelite->addItems(SatelliteLists::ReadList(programDir_ + QStringLiteral("Satelite.dat")));
    cboxSatelitemode->addItems(SatelliteLists::ReadList(programDir_ + QStringLiteral("SateliteMode.dat")));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(BuildQslPage(), QStringLiteral("QSL"));
    PageControl1->addTab(BuildLogPage(), QStringLiteral("Log"));
    PageControl1->addTab(BuildAwardsPage(), QStringLiteral("Awards"));
    PageControl1->addTab(BuildAwardsExPage(), QStringLiteral("Call-sign awards"));
    AutoCredits = new AutoCreditPage(PageControl1);
    PageControl1->addTab(AutoCredits, QStringLiteral("Auto credit for the award"));
    PageControl1->setCurrentIndex(0);
    RunChooser = [](QDialog& chooser) { return chooser.exec(); };
    // Cancel gives nullopt and leaves the comment alone; OK on an empty line gives an empty text,
    // which clears it. Callers have to keep the two apart.
    AskComment = [this](const QString& award, const QString& comment) -> std::optional<QString> {
        bool ok = false;
        const QString answer =
            QInputDialog::getText(this, award, QStringLiteral("Comment"), QLineEdit::Normal, comment, &ok);
        return ok ? std::optional<QString>(answer) : std::nullopt;
    };

    auto* buttons = new QDialogButtonBox(this);
    link_ = new EditQsoLink(*this);
    SaveButton = new TDBrBitBtn(this);
    SaveButton->setText(QStringLiteral("Apply"));
    SaveButton->setObjectName(QStringLiteral("DBrBitBtn1"));
    SaveButton->setToolTip(QStringLiteral("Save Changes"));
    SaveButton->setDefault(true);
    SaveButton->SetKindAction(TrDBAction::tbaPost);
    SaveButton->Messages = &messages_;
    SaveButton->SetDataSource(link_);
    buttons->addButton(SaveButton, QDialogButtonBox::ApplyRole);
    UndoButton = new TDBrBitBtn(this);
    UndoButton->setText(QStringLiteral("Undo"));
    UndoButton->setObjectName(QStringLiteral("DBrBitBtn2"));
    UndoButton->setToolTip(QStringLiteral("Cancel Changes"));
    UndoButton->SetKindAction(TrDBAction::tbaCancel);
    UndoButton->SetDataSource(link_);
    buttons->addButton(UndoButton, QDialogButtonBox::ResetRole);
    CancelButton = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    CancelButton->setObjectName(QStringLiteral("BitBtn1"));
    // Connected to the click itself rather than to the box's rejected signal, because a press with
    // a change pending must only undo it and leave the window open.
    connect(CancelButton, &QPushButton::clicked, this, &TfmEditQso::ExitFormExecute);

    // The fields scroll on a screen lower than they are; the buttons under them stay in sight.
    auto* fields = new QWidget(this);
    auto* fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    fieldsLayout->addWidget(contact);
    fieldsLayout->addWidget(PageControl1);
    QScrollArea* scroll = WindowPlacement::ScrollingFields(fields, this);
    scroll->setObjectName(QStringLiteral("FieldsScroll"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    // As high as the fields where the screen has room (showEvent fits it to the screen).
    resize(sizeHint().width(), WindowPlacement::HeightWithoutScrolling(*this, *scroll));

    ConnectCleanUp();
    LoadRow(key);

    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
}

void TfmEditQso::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    WindowPlacement::FitInto(*this, WindowPlacement::AvailableArea(*this));
}

// When the row is missing or cannot be read, record_ keeps its former value and the fields show
// that, but loaded_ stays false: Pending then reports no change and Store refuses to write.
// RowShown is sent only for a row that was read.
bool TfmEditQso::LoadRow(qint64 key) {
    loaded_ = false;
    try {
        if (std::optional<QsoRecord> row = writer_.Read(key)) {
            record_ = std::move(*row);
            loaded_ = true;
        }
    } catch (const DatabaseError& error) {
        qCWarning(lcLogbook, "Reading the QSO %lld for editing failed: %s", key,
                  qUtf8Printable(error.Message()));
    }
    ShowRecord(record_);
    FillAwardsExList();
    // Filling the fields fires their change signals one by one, while some still hold the previous
    // contact, so Pending can be true for a moment and lock the grid. This last call settles the
    // buttons and the grid on the finished state.
    UpdateButtons();
    if (loaded_)
        emit RowShown(record_.UnUsedIndex);
    return loaded_;
}

// Creates a line edit and ties it to a text column through a member pointer. The pair kept in
// texts_ is what ShowRecord, Shown and ConnectCleanUp walk over, so a field added this way is
// loaded, compared and stored without further code.
QLineEdit* TfmEditQso::AddText(QFormLayout* form, const char* name, const QString& label,
                               QString QsoRecord::*column, QPushButton* beside) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    if (beside) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(beside);
        // A label of its own with the edit as its buddy: an '&' marks its key, not a character.
        auto* caption = new QLabel(label, this);
        caption->setBuddy(edit);
        form->addRow(caption, row);
    } else {
        form->addRow(label, edit);
    }
    texts_.emplace_back(edit, column);
    return edit;
}

void TfmEditQso::SetCallbookSearch(std::function<void()> search) {
    callbookSearch_ = std::move(search);
    // An empty function hides the button again, so a search can also be withdrawn.
    SpeedButton1->setVisible(bool(callbookSearch_));
}

// Fills the fields the call book has a value for; an empty answer leaves the operator's text. The
// values are a pending change like typed ones and reach the log with Apply. setText does not fire
// textEdited, so the typing rules of ConnectCleanUp are not run on them.
void TfmEditQso::TakeCallbookAnswer(const CallbookAnswer& answer) {
    const auto copy = [](QLineEdit* field, const QString& value) {
        if (!value.isEmpty())
            field->setText(value);
    };
    copy(OMName, answer.Name);
    copy(OMQTH, answer.Qth);
    copy(Grid, answer.Grid);
    copy(State, answer.State);
    copy(QSLManager, answer.QslManager);
}

QPushButton* TfmEditQso::SmallButton(const char* name, const QString& caption, const QString& hint) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    // Push buttons in a QDialog are auto-default, so with the focus on this one Enter would press
    // it instead of Apply.
    button->setAutoDefault(false);
    button->setMaximumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral(".4.")) + 16);
    return button;
}

// Date edits are not kept in a list like the texts: a new one has to be added by hand to
// ShowRecord, Shown and the signal list in ConnectCleanUp.
QDateEdit* TfmEditQso::AddDate(const char* name) {
    auto* edit = new QDateEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setMinimumDate(NoDate);
    // Qt shows this text while the edit stands on its minimum, here NoDate. It is a blank and not
    // an empty string because an empty one switches the feature off and 30.12.1899 would be
    // displayed.
    edit->setSpecialValueText(QStringLiteral(" "));
    return edit;
}

QCheckBox* TfmEditQso::AddCheck(const char* name, const QString& caption, bool QsoRecord::*column) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    // A null column keeps the box out of the generic loops. The "Mark this QSO" box needs that,
    // since Marker is a number and not a bool.
    if (column)
        checks_.emplace_back(box, column);
    return box;
}

// Ties a combo box to a text column by its shown text, not by an index. A list that is not
// editable can still hold foreign values, because ShowRecord adds the stored text when it is
// missing.
QComboBox* TfmEditQso::AddList(const char* name, const QStringList& items, QString QsoRecord::*column,
                               bool editable) {
    auto* list = new QComboBox(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(editable);
    list->addItems(items);
    lists_.emplace_back(list, column);
    return list;
}

QWidget* TfmEditQso::BuildContact() {
    Contact = new QGroupBox(QStringLiteral("Contact"), this);
    Contact->setObjectName(QStringLiteral("Contact"));
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;

    // Hidden until a call-book search is given (SetCallbookSearch).
    SpeedButton1 =
        SmallButton("SpeedButton1", QStringLiteral("..."), QStringLiteral("Find Callsign in the internet"));
    SpeedButton1->hide();
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        if (callbookSearch_)
            callbookSearch_();
    });
    CallSign = AddText(left, "CallSign", QStringLiteral("Call"), &QsoRecord::CallSign, SpeedButton1);
    QFont big = CallSign->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    CallSign->setFont(big);
    QSODate = AddDate("QSODate");
    left->addRow(QStringLiteral("Date"), QSODate);
    QSOTime = new QTimeEdit(this);
    QSOTime->setObjectName(QStringLiteral("QSOTime"));
    QSOTime->setDisplayFormat(QStringLiteral("HH:mm"));
    left->addRow(QStringLiteral("Time"), QSOTime);
    DBQSOBand = new QComboBox(this);
    DBQSOBand->setObjectName(QStringLiteral("DBQSOBand"));
    DBQSOBand->setEditable(true);
    // A band typed by hand stays in the edit part and is not added to the items when Enter is
    // pressed.
    DBQSOBand->setInsertPolicy(QComboBox::NoInsert);
    left->addRow(QStringLiteral("Band"), DBQSOBand);
    QSOMode = AddText(left, "QSOMode", QStringLiteral("Mode"), &QsoRecord::QSOMode);
    QSOReportSent = AddText(left, "eRepRent", QStringLiteral("Report sent"), &QsoRecord::QSOReportSent);
    QSOReportRecived = AddText(left, "eRepRcv", QStringLiteral("Report rcvd"), &QsoRecord::QSOReportRecived);
    OMName = AddText(left, "eName", QStringLiteral("Name"), &QsoRecord::OMName);
    OMQTH = AddText(left, "eQTH", QStringLiteral("QTH"), &QsoRecord::OMQTH);
    QSOAddInfo = AddText(left, "dxDBMemo1", QStringLiteral("Note for this QSO"), &QsoRecord::QSOAddInfo);
    // The position in this list is the button's tag minus one and has to match the table in
    // SpeedButton9Click: 1 to 4 are State1 to State4, 5 is State and 6 is IOTA. The AddText calls
    // below place each button beside the field of its tag.
    DistrictButtons = {SmallButton("sbShoDiplomRules1", QStringLiteral(".1.")),
                       SmallButton("SpeedButton9", QStringLiteral(".2.")),
                       SmallButton("SpeedButton12", QStringLiteral(".3.")),
                       SmallButton("SpeedButton13", QStringLiteral(".4.")),
                       SmallButton("SpeedButton10", QStringLiteral("...")),
                       SmallButton("SpeedButton11", QStringLiteral("..."))};
    IOTA = AddText(left, "eIOTA", QStringLiteral("&IOTA"), &QsoRecord::IOTA, DistrictButtons[5]);
    State = AddText(left, "eState", QStringLiteral("State"), &QsoRecord::State, DistrictButtons[4]);
    State1 = AddText(left, "State1", QStringLiteral("Sub.State: 1"), &QsoRecord::State1, DistrictButtons[0]);
    State2 = AddText(left, "State2", QStringLiteral("Sub.State: 2"), &QsoRecord::State2, DistrictButtons[1]);
    State3 = AddText(left, "State3", QStringLiteral("Sub.State: 3"), &QsoRecord::State3, DistrictButtons[2]);
    State4 = AddText(left, "State4", QStringLiteral("Sub.State: 4"), &QsoRecord::State4, DistrictButtons[3]);
    for (int tag = 1; tag <= int(DistrictButtons.size()); ++tag)
        connect(DistrictButtons[tag - 1], &QPushButton::clicked, this, [this, tag] { SpeedButton9Click(tag); });

    Grid = AddText(right, "eGrid", QStringLiteral("Grid"), &QsoRecord::Grid);
    ePrefix = AddText(right, "ePrefix", QStringLiteral("Prefix"), &QsoRecord::MainPrefix);
    eDXCC = AddText(right, "eDXCC", QStringLiteral("DXCC prefix"), &QsoRecord::DXCCPrefix);
    DBEdit1 = AddText(right, "DBEdit1", QStringLiteral("DXCC"), &QsoRecord::DXCC);
    eCQ = AddText(right, "eCQ", QStringLiteral("CQ"), &QsoRecord::CQZone);
    eItu = AddText(right, "eItu", QStringLiteral("ITU"), &QsoRecord::ITUZone);
    eContinent = AddText(right, "eContinent", QStringLiteral("Continent"), &QsoRecord::Continent);
    eTerritoty = new QLineEdit(this);
    eTerritoty->setObjectName(QStringLiteral("eTerritoty"));
    // Display only: ShowTerritory fills it with the country name, and being outside texts_ it is
    // never stored.
    eTerritoty->setReadOnly(true);
    right->addRow(QString(), eTerritoty);
    SpeedButton4 = new QPushButton(QStringLiteral("To define territory"), this);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    connect(SpeedButton4, &QPushButton::clicked, this, &TfmEditQso::SpeedButton4Click);
    SpeedButton3 = new QPushButton(QStringLiteral("Country list"), this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setToolTip(QStringLiteral("Change territory information"));
    connect(SpeedButton3, &QPushButton::clicked, this, &TfmEditQso::SpeedButton3Click);
    RzBitBtn1 = new QPushButton(QStringLiteral("Province list"), this);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn1->setToolTip(QStringLiteral("Change territory information"));
    connect(RzBitBtn1, &QPushButton::clicked, this, &TfmEditQso::RzBitBtn1Click);
    auto* territoryButtons = new QHBoxLayout;
    territoryButtons->addWidget(SpeedButton4);
    territoryButtons->addWidget(SpeedButton3);
    territoryButtons->addWidget(RzBitBtn1);
    right->addRow(QString(), territoryButtons);
    DBCheckBox3 = AddCheck("DBCheckBox3", QStringLiteral("Valid for DXCC"), &QsoRecord::ValidDX);
    right->addRow(QString(), DBCheckBox3);
    dbchkValidDX = AddCheck("dbchkValidDX", QStringLiteral("No Calc DXCC"), &QsoRecord::NoCalcDXCC);
    right->addRow(QString(), dbchkValidDX);
    dxDBCheckEdit1 = AddCheck("dxDBCheckEdit1", QStringLiteral("Mark this QSO"), nullptr);
    right->addRow(QString(), dxDBCheckEdit1);
    DBComboBox1 = AddList("DBComboBox1", SatelliteLists::PropagationModes(), &QsoRecord::PROP_MODE, false);
    right->addRow(QStringLiteral("Propagation mode"), DBComboBox1);
    cboxSatelite = AddList("cboxSatelite", {}, &QsoRecord::SAT_NAME, false);
    SpeedButton5 = SmallButton("SpeedButton5", QStringLiteral("..."));
    cboxSatelitemode = AddList("cboxSatelitemode", {}, &QsoRecord::SAT_MODE, false);
    SpeedButton6 = SmallButton("SpeedButton6", QStringLiteral("..."));
    for (auto [label, list, button] : {std::tuple{QStringLiteral("Satelite"), cboxSatelite, SpeedButton5},
                                       std::tuple{QStringLiteral("Satelite mode"), cboxSatelitemode, SpeedButton6}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(list, 1);
        row->addWidget(button);
        right->addRow(label, row);
    }
    connect(SpeedButton5, &QPushButton::clicked, this, &TfmEditQso::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &TfmEditQso::SpeedButton6Click);

    auto* columns = new QHBoxLayout(Contact);
    columns->addLayout(left);
    columns->addLayout(right);
    return Contact;
}

QWidget* TfmEditQso::BuildQslPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    QSLInfo = AddText(form, "dxDBEdit1", QStringLiteral("QSL info"), &QsoRecord::QSLInfo);
    QSLInfo->setMaxLength(100);
    ShowManager = SmallButton("ShowManager", QStringLiteral("..."), QStringLiteral("Show Manager"));
    QSLManager = AddText(form, "eSQLVia", QStringLiteral("QSL manager"), &QsoRecord::QSLManager, ShowManager);
    connect(ShowManager, &QPushButton::clicked, this, &TfmEditQso::ShowManagerClick);

    received = AddCheck("received", QStringLiteral("Received"), &QsoRecord::QSLRec);
    dxQSLRecDate = AddDate("dxQSLRecDate");
    QSLRecButton = new QPushButton(QStringLiteral("Now"), this);
    QSLRecButton->setObjectName(QStringLiteral("QSLRecButton"));
    auto* receivedRow = new QHBoxLayout;
    receivedRow->addWidget(received);
    receivedRow->addWidget(dxQSLRecDate);
    receivedRow->addWidget(QSLRecButton);
    form->addRow(receivedRow);
    DBCheckBox1 = AddCheck("DBCheckBox1", QStringLiteral("Received from eQSLcc"), &QsoRecord::QSLReceQSLcc);
    form->addRow(DBCheckBox1);
    DBCheckBox2 = AddCheck("DBCheckBox2", QStringLiteral("Received from LoTW"), &QsoRecord::LoTWRec);
    dxDBDateEdit1 = AddDate("dxDBDateEdit1");
    auto* lotwRow = new QHBoxLayout;
    lotwRow->addWidget(DBCheckBox2);
    lotwRow->addWidget(dxDBDateEdit1);
    form->addRow(lotwRow);

    auto* sentBox = new QGroupBox(QStringLiteral(" QSL "), this);
    sentBox->setObjectName(QStringLiteral("DBRadioGroup1"));
    auto* sentLayout = new QHBoxLayout(sentBox);
    DBRadioGroup1 = new QButtonGroup(this);
    const QStringList captions{QStringLiteral("Sent"), QStringLiteral("Printed"), QStringLiteral("Queued"),
                               QStringLiteral("Wasn't sent"), QStringLiteral("Do not send")};
    // The button id is the index into SentStates, so the captions must keep that order: "Queued"
    // has id 2 and stands for "Q".
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions.at(i), sentBox);
        DBRadioGroup1->addButton(button, i);
        sentLayout->addWidget(button);
    }
    form->addRow(sentBox);
    dxQSLSentDate = AddDate("dxQSLSentDate");
    QSLSentButton = new QPushButton(QStringLiteral("Now"), this);
    QSLSentButton->setObjectName(QStringLiteral("QSLSentButton"));
    auto* sentRow = new QHBoxLayout;
    sentRow->addWidget(dxQSLSentDate);
    sentRow->addWidget(QSLSentButton);
    form->addRow(QStringLiteral("Sent date"), sentRow);
    DBCheckBox4 = AddCheck("DBCheckBox4", QStringLiteral("QSL sent to LotW"), &QsoRecord::LoTWSent);
    form->addRow(DBCheckBox4);

    RxDBComboBox2 = new QComboBox(this);
    RxDBComboBox2->setObjectName(QStringLiteral("RxDBComboBox2"));
    RxDBComboBox1 = new QComboBox(this);
    RxDBComboBox1->setObjectName(QStringLiteral("RxDBComboBox1"));
    // The letter travels as item data and the caption is for display, so captions can change
    // without touching stored rows.
    for (const auto& [letter, caption] : Routes) {
        RxDBComboBox2->addItem(caption, letter);
        RxDBComboBox1->addItem(caption, letter);
    }
    form->addRow(QStringLiteral("QSL was received via"), RxDBComboBox2);
    form->addRow(QStringLiteral("QSL was sent via "), RxDBComboBox1);

    connect(QSLRecButton, &QPushButton::clicked, this, &TfmEditQso::QSLRecButtonClick);
    connect(QSLSentButton, &QPushButton::clicked, this, &TfmEditQso::QSLSentButtonClick);
    // idClicked and clicked come from the user alone. ShowRecord sets the same widgets with
    // setChecked, which does not fire them, so loading a contact cannot fill in or clear its
    // dates.
    connect(DBRadioGroup1, &QButtonGroup::idClicked, this, &TfmEditQso::DBRadioGroup1Click);
    connect(DBCheckBox2, &QCheckBox::clicked, this, &TfmEditQso::DBCheckBox2Click);
    return page;
}

QWidget* TfmEditQso::BuildLogPage() {
    auto* page = new QWidget(this);
    DBGrid1 = new QTableView(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfmEditQso::DBGrid1ColumnClick);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(DBGrid1);
    return page;
}

QWidget* TfmEditQso::BuildAwardsPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        new QLabel(QStringLiteral("Awadrs info from file 'Awards.ini' for atype-StateEx"), page));
    Panel1 = new QWidget(page);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setLayout(new QVBoxLayout);
    layout->addWidget(Panel1, 1);
    return page;
}

QWidget* TfmEditQso::BuildAwardsExPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        new QLabel(QStringLiteral("Awadrs info from file 'AwardsEx.ini' for atype-callsignEx"), page));
    CallsignExList = new QTreeWidget(page);
    CallsignExList->setObjectName(QStringLiteral("CallsignExList"));
    CallsignExList->setHeaderLabels({QStringLiteral("Award name"), QStringLiteral("Comment")});
    CallsignExList->setRootIsDecorated(false);
    CallsignExList->setSelectionBehavior(QAbstractItemView::SelectRows);
    CallsignExList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CallsignExList->setSortingEnabled(true);
    CallsignExList->sortByColumn(0, Qt::AscendingOrder);
    layout->addWidget(CallsignExList);
    // A changed tick is a pending change like any field.
    connect(CallsignExList, &QTreeWidget::itemChanged, this, [this] {
        // FillAwardsExList fires this signal for the items it builds; compared against marks_
        // halfway through, the list would look changed.
        if (!fillingMarks_)
            UpdateButtons();
    });
    connect(CallsignExList, &QTreeWidget::itemDoubleClicked, this, &TfmEditQso::CallsignExListDblClick);
    return page;
}

// Puts the log into the grid and stands it on the shown contact; a null model detaches it. The
// dialog keeps a plain pointer, so the model has to live as long as it is attached.
void TfmEditQso::AttachLog(LogGridModel* model) {
    log_ = model;
    DBGrid1->setModel(model);
    if (!model)
        return;
    for (int column = 0; column < model->columnCount(); ++column)
        DBGrid1->setColumnHidden(column, !LogPageColumns.contains(model->Column(column).Field));
    const int row = model->RowOfKey(record_.UnUsedIndex);
    if (row >= 0)
        DBGrid1->setCurrentIndex(model->index(row, model->ColumnOf(QStringLiteral("CallSign"))));
    // setModel creates a new selection model, so the connection is made after it. It also comes
    // after the current row is set, so that first move does not pass through LogRowChosen.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfmEditQso::LogRowChosen);
    GridRegistryLayout::Attach(*DBGrid1).LoadFrom(LogPageLayoutKey());
    UpdateButtons();
}

void TfmEditQso::DBGrid1ColumnClick(int column) {
    // Sorting moves the current row, which must not happen while the fields hold a change.
    if (!log_ || Pending() || !log_->IsSortable(column))
        return;
    // Muted so that row moves caused by the sort do not reach LogRowChosen and load another
    // contact; afterwards the grid is put back on the shown one by its key.
    const QSignalBlocker quiet(DBGrid1->selectionModel());
    if (!log_->SortByColumn(column))
        return;
    const int row = log_->RowOfKey(record_.UnUsedIndex);
    if (row >= 0)
        DBGrid1->setCurrentIndex(log_->index(row, log_->ColumnOf(QStringLiteral("CallSign"))));
}

// accept, reject and the title bar's close all end in done, so the column layout is saved here
// once for every one of them.
void TfmEditQso::done(int result) {
    if (log_)
        GridRegistryLayout::Attach(*DBGrid1).SaveTo(LogPageLayoutKey());
    QDialog::done(result);
}

void TfmEditQso::LogRowChosen(const QModelIndex& current) {
    // The grid is locked while a change is pending; a move then is the dialog's own.
    if (!log_ || !current.isValid() || Pending())
        return;
    const qint64 key = log_->KeyAt(current.row());
    // A move within the row of the shown contact has the same key and reads nothing again.
    if (key >= 0 && key != record_.UnUsedIndex)
        LoadRow(key);
}

void TfmEditQso::EnableGrid(bool enabled) {
    DBGrid1->setEnabled(enabled);
    QPalette colours = DBGrid1->palette();
    // While locked the grid takes the window colour to look inactive. Unlocked it gets the log
    // grid's background if TakeGridLook supplied one, otherwise the dialog's own.
    colours.setColor(QPalette::Base, enabled ? gridBackground_.value_or(palette().color(QPalette::Base))
                                             : palette().color(QPalette::Window));
    DBGrid1->setPalette(colours);
}

void TfmEditQso::TakeGridLook(const QWidget& logGrid) {
    gridBackground_ = logGrid.palette().color(QPalette::Base);
    for (QWidget* grid : std::initializer_list<QWidget*>{DBGrid1, CallsignExList}) {
        grid->setPalette(logGrid.palette());
        grid->setFont(logGrid.font());
    }
    // setPalette above also replaced the colour that marks a locked grid, so the lock state is
    // applied again.
    EnableGrid(!Pending());
}

// Switches the award page to a file and a log. The list is rebuilt from that file, so ticks and
// comments changed but not applied are lost.
void TfmEditQso::ShowAwardMarks(const QString& awardsExPath, qint64 logIndex) {
    awardsExPath_ = awardsExPath;
    logIndex_ = logIndex;
    FillAwardsExList();
    UpdateButtons();
}

void TfmEditQso::AwardsMemoStored(qint64 key, const QString& memo) {
    // The memo has no field in this form and Shown copies it from record_, so a stale value here
    // would go back to the writer with the next Apply. Other contacts need no update, since
    // LoadRow reads them anew.
    if (loaded_ && key == record_.UnUsedIndex)
        record_.AwardsEx = memo;
}

void TfmEditQso::FillAwardsExList() {
    // Every change of the shown contact passes here, so its auto credits follow too.
    AutoCredits->ShowQso(record_, loaded_);
    fillingMarks_ = true;
    CallsignExList->clear();
    // marks_ is emptied together with the list. Without a file or a loaded contact both stay
    // empty, and MarksChanged finds no difference.
    marks_.clear();
    if (!awardsExPath_.isEmpty() && loaded_)
        marks_ = CallsignExMarks::Offered(IniDocument::Load(awardsExPath_), record_, logIndex_);
    for (const CallsignExMarks::Item& mark : std::as_const(marks_)) {
        auto* item = new QTreeWidgetItem(CallsignExList, {mark.Award, mark.Comment});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, mark.Ticked ? Qt::Checked : Qt::Unchecked);
    }
    fillingMarks_ = false;
}

// Reads the marks back from the list in screen order, which depends on the sorting and need not be
// that of marks_.
QList<CallsignExMarks::Item> TfmEditQso::ShownMarks() const {
    QList<CallsignExMarks::Item> shown;
    for (int i = 0; i < CallsignExList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = CallsignExList->topLevelItem(i);
        shown.append({item->text(0), item->text(1), item->checkState(0) == Qt::Checked});
    }
    return shown;
}

void TfmEditQso::CallsignExListDblClick(QTreeWidgetItem* item) {
    if (!item || !AskComment)
        return;
    // The cleaned text goes into the list only; itemChanged then makes it a pending change, and
    // the file is written by Store.
    if (const std::optional<QString> answer = AskComment(item->text(0), item->text(1)))
        item->setText(1, CallsignExMarks::CleanComment(*answer));
}

void TfmEditQso::SpeedButton3Click() {
    ChooseTerritory(false);
}

void TfmEditQso::RzBitBtn1Click() {
    ChooseTerritory(true);
}

// The chosen territory is written as set by hand: no later run recomputes it from the call.
void TfmEditQso::ChooseTerritory(bool province) {
    ReferenceTableFile table(province ? ReferenceTableKind::Province : ReferenceTableKind::Country);
    QString error;
    // A failed load ends here only when it left no rows; with some rows present the choice goes
    // on.
    if (!table.Load(&error) && table.RowCount() == 0) {
        messages_.ShowMessage(error);
        return;
    }
    std::unique_ptr<ReferencePicker> chooser;
    if (province)
        chooser = std::make_unique<TfmProvince>(table, this);
    else
        chooser = std::make_unique<TfmARRLlist>(table, this);
    // The chooser opens on the row of the prefix now in the form. Country prefixes are cleaned
    // before the comparison because the form holds the cleaned spelling, as written further down.
    const QString shown = province ? ePrefix->text().trimmed() : eDXCC->text().trimmed();
    const auto text = [&table](int row, const char* column) {
        return table.Text(row, QLatin1String(column));
    };
    for (int row = 0; row < table.RowCount(); ++row) {
        const QString key =
            province ? text(row, "Prefix") : ReferenceFields::CleanArrlPrefix(text(row, "ARRLPrefix"));
        if (key.compare(shown, Qt::CaseInsensitive) == 0) {
            chooser->SetCurrentRow(row);
            break;
        }
    }
    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, chooser.get());
    if (RunChooser(*chooser) != QDialog::Accepted || chooser->ChosenRow() < 0)
        return;
    const int row = chooser->ChosenRow();
    const QString dxccPrefix = ReferenceFields::CleanArrlPrefix(text(row, "ARRLPrefix"));
    // Despite its name this box is bound to NoCalcDXCC, the column that marks the territory as set
    // by hand.
    dbchkValidDX->setChecked(true);
    eContinent->setText(text(row, "Continent"));
    eCQ->setText(PadZone(text(row, "CQZone")));
    eItu->setText(PadZone(text(row, "ITUZone")));
    // A province keeps its own prefix here while the DXCC prefix below names its country; for a
    // country both fields get the same text.
    ePrefix->setText(province ? text(row, "Prefix") : dxccPrefix);
    eDXCC->setText(dxccPrefix);
    DBEdit1->setText(text(row, "DXCC"));
    // A changed prefix field only updates the buttons, so the country name has to be refreshed
    // explicitly.
    ShowTerritory();
}

// Opens the manager list for the call as it now stands in the form, which may differ from the
// stored one. The chosen manager goes into the field and waits for Apply.
void TfmEditQso::ShowManagerClick() {
    if (!ManagerRows)
        return;
    TfmManager chooser(ManagerRows(), CallSign->text(), this);
    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, &chooser);
    if (RunChooser(chooser) != QDialog::Accepted || chooser.CurrentRow() < 0)
        return;
    QSLManager->setText(chooser.ChosenManager());
}

// Maps a button tag to a column name and its field, for example tag 5 to "State", and puts the
// chosen district there. A tag outside 1 to 6 does nothing, and neither a cancelled choice nor an
// empty answer changes the field.
void TfmEditQso::SpeedButton9Click(int tag) {
    static const std::array<std::pair<const char*, QLineEdit* TfmEditQso::*>, 6> columns{
        {{"State1", &TfmEditQso::State1},
         {"State2", &TfmEditQso::State2},
         {"State3", &TfmEditQso::State3},
         {"State4", &TfmEditQso::State4},
         {"State", &TfmEditQso::State},
         {"IOTA", &TfmEditQso::IOTA}}};
    if (tag < 1 || tag > int(columns.size()) || !ChooseAwardDistrict)
        return;
    const auto& [column, member] = columns[std::size_t(tag - 1)];
    QLineEdit* field = this->*member;
    const std::optional<QString> district = ChooseAwardDistrict(QString::fromLatin1(column), eDXCC->text(),
                                                                field->text(), ePrefix->text());
    if (district && !district->isEmpty())
        field->setText(*district);
}

// The subdivision list on the row of the field's value (else of the shown prefix); its prefix is the district.
std::optional<QString> TfmEditQso::ChooseProvinceDistrict(const QString& current, const QString& mainPrefix) {
    ReferenceTableFile table(ReferenceTableKind::Province);
    QString error;
    if (!table.Load(&error) && table.RowCount() == 0) {
        messages_.ShowMessage(error);
        return std::nullopt;
    }
    TfmProvince chooser(table, this);
    // Gives -1 for a blank prefix as well as for one the table lacks, so either case moves on to
    // the next candidate.
    const auto rowOf = [&table](const QString& prefix) {
        for (int row = 0; !prefix.trimmed().isEmpty() && row < table.RowCount(); ++row)
            if (table.Text(row, QStringLiteral("Prefix")).compare(prefix.trimmed(), Qt::CaseInsensitive) == 0)
                return row;
        return -1;
    };
    // The field's own value comes first, so reopening the list lands on the earlier choice; the
    // contact's prefix is the fallback. If neither is found the chooser keeps its own starting
    // row.
    const int row = rowOf(current) >= 0 ? rowOf(current) : rowOf(mainPrefix);
    if (row >= 0)
        chooser.SetCurrentRow(row);
    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, &chooser);
    if (RunChooser(chooser) != QDialog::Accepted || chooser.ChosenRow() < 0)
        return std::nullopt;
    return table.Text(chooser.ChosenRow(), QStringLiteral("Prefix"));
}

void TfmEditQso::SpeedButton5Click() {
    EditSatelliteList(*cboxSatelite, QStringLiteral("Satelite.dat"));
}

void TfmEditQso::SpeedButton6Click() {
    EditSatelliteList(*cboxSatelitemode, QStringLiteral("SateliteMode.dat"));
}

void TfmEditQso::EditSatelliteList(QComboBox& list, const QString& fileName) {
    const QString path = programDir_ + fileName;
    if (!EditListFile || !EditListFile(path))
        return;
    // The shown value is the contact's, whether or not the list still holds it.
    const QString shown = list.currentText();
    // clear and addItems change the current text for a moment, which would run UpdateButtons on
    // values that are not the contact's. The same text is current again at the end, so no signal
    // is missed.
    const QSignalBlocker quiet(&list);
    list.clear();
    list.addItems(SatelliteLists::ReadList(path));
    // Without this a value removed from the file would vanish from the field, and the contact
    // would count as changed.
    if (list.findText(shown) < 0)
        list.addItem(shown);
    list.setCurrentIndex(list.findText(shown));
}

// The shared text rules of the entry fields, applied while typing.
void TfmEditQso::ConnectCleanUp() {
    // textEdited fires for typing but not for setText. With textChanged the rules would also
    // rewrite stored values while a contact is being shown, and it would be pending before anyone
    // touched it.
    for (QLineEdit* edit : {CallSign, Grid, IOTA, State, State1, State2, State3, State4, QSLManager})
        connect(edit, &QLineEdit::textEdited, edit, [edit] { FixRussianLayoutDxEdit(*edit); });
    connect(OMName, &QLineEdit::textEdited, OMName, [this] { CapitalizeEdit(*OMName); });
    connect(OMQTH, &QLineEdit::textEdited, OMQTH, [this] { CapitalizeQthEdit(*OMQTH); });
    for (QLineEdit* edit : {ePrefix, eDXCC, eContinent})
        connect(edit, &QLineEdit::textEdited, edit, [edit] { FixRussianLayoutDxEdit(*edit); });

    // A change signal from each editable field ends here. The first three loops cover the
    // registered fields; the ones after them are connected by name because their values are
    // converted on the way to the record.
    const auto changed = [this] { UpdateButtons(); };
    for (const auto& [edit, column] : texts_)
        connect(edit, &QLineEdit::textChanged, this, changed);
    for (const auto& [box, column] : checks_)
        connect(box, &QCheckBox::toggled, this, changed);
    for (const auto& [list, column] : lists_)
        connect(list, &QComboBox::currentTextChanged, this, changed);
    connect(dxDBCheckEdit1, &QCheckBox::toggled, this, changed);
    connect(DBQSOBand, &QComboBox::currentTextChanged, this, changed);
    for (QDateEdit* edit : {QSODate, dxQSLRecDate, dxDBDateEdit1, dxQSLSentDate})
        connect(edit, &QDateEdit::dateChanged, this, changed);
    connect(QSOTime, &QTimeEdit::timeChanged, this, changed);
    connect(DBRadioGroup1, &QButtonGroup::idToggled, this, changed);
    connect(RxDBComboBox1, &QComboBox::currentIndexChanged, this, changed);
    connect(RxDBComboBox2, &QComboBox::currentIndexChanged, this, changed);
}

// Must mirror Shown: whatever is set here has to be read back there as the same value, or Pending
// reports a change nobody made. A column with a new kind of field therefore needs a matching line
// in both.
void TfmEditQso::ShowRecord(const QsoRecord& qso) {
    for (const auto& [edit, column] : texts_)
        edit->setText(qso.*column);
    for (const auto& [box, column] : checks_)
        box->setChecked(qso.*column);
    for (const auto& [list, column] : lists_) {
        // A stored value the list lacks is shown as it is.
        if (list->findText(qso.*column) < 0)
            list->addItem(qso.*column);
        list->setCurrentIndex(list->findText(qso.*column));
    }
    dxDBCheckEdit1->setChecked(qso.Marker != 0);
    ShowDate(QSODate, qso.QSODate);
    QSOTime->setTime(QTime::fromString(qso.QSOTime, TimeFormat));
    DBQSOBand->setEditText(qso.QSOBand);
    ShowDate(dxQSLRecDate, qso.QSLRecDate);
    ShowDate(dxDBDateEdit1, qso.LoTWRecDate);
    ShowDate(dxQSLSentDate, qso.QSLSentDate);
    // An unknown letter gives -1, which matches no button id, so the group is left without a
    // choice and Shown keeps the stored text.
    const int state = SentStates.indexOf(qso.QSLSentAdv.trimmed().toUpper());
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // previous contact's state is cleared.
    DBRadioGroup1->setExclusive(false);
    for (QAbstractButton* button : DBRadioGroup1->buttons())
        button->setChecked(DBRadioGroup1->id(button) == state);
    DBRadioGroup1->setExclusive(true);
    // findData returns -1 when nothing matches; max turns that into item 0, the empty route.
    RxDBComboBox2->setCurrentIndex(
        std::max(0, RxDBComboBox2->findData(qso.QSL_RCVD_VIA.trimmed().toUpper())));
    RxDBComboBox1->setCurrentIndex(
        std::max(0, RxDBComboBox1->findData(qso.QSL_SENT_VIA.trimmed().toUpper())));
    ShowTerritory();
}

QsoRecord TfmEditQso::Shown() const {
    // Starting from the stored record carries along the columns this form has no field for, such
    // as the key UnUsedIndex and the AwardsEx memo.
    QsoRecord qso = record_;
    for (const auto& [edit, column] : texts_)
        qso.*column = edit->text();
    for (const auto& [box, column] : checks_)
        qso.*column = box->isChecked();
    for (const auto& [list, column] : lists_)
        qso.*column = list->currentText();
    // Marker is a number but the box knows only on and off. A stored 3 stays 3 while the tick is
    // untouched and becomes 0 when it is taken off.
    if (dxDBCheckEdit1->isChecked() != (record_.Marker != 0))
        qso.Marker = dxDBCheckEdit1->isChecked() ? 1 : 0;
    qso.QSODate = DateOf(QSODate);
    // A stored time the edit cannot show stays as it is until the time is changed.
    const QTime stored = QTime::fromString(record_.QSOTime, TimeFormat);
    if (QSOTime->time() != (stored.isValid() ? stored : QTime(0, 0)))
        qso.QSOTime = QSOTime->time().toString(TimeFormat);
    qso.QSOBand = DBQSOBand->currentText();
    qso.QSLRecDate = DateOf(dxQSLRecDate);
    qso.LoTWRecDate = DateOf(dxDBDateEdit1);
    qso.QSLSentDate = DateOf(dxQSLSentDate);
    // checkedId is -1 without a choice; the letter copied from record_ then stays.
    const int state = DBRadioGroup1->checkedId();
    if (state >= 0)
        qso.QSLSentAdv = SentStates.at(state);
    qso.QSL_RCVD_VIA = RxDBComboBox2->currentData().toString();
    qso.QSL_SENT_VIA = RxDBComboBox1->currentData().toString();
    // QSLSent follows the state when the row is stored.
    qso.QSLSent = qso.QSLSentAdv == QLatin1String("T");
    return qso;
}

bool TfmEditQso::Pending() const {
    if (!loaded_)
        return false;
    QsoRecord shown = Shown();
    // Shown derives QSLSent from the state letter, but a stored row may disagree, for instance "Q"
    // with the flag set. As long as the letter is unchanged, that difference is not an edit by the
    // user.
    if (shown.QSLSentAdv == record_.QSLSentAdv)
        shown.QSLSent = record_.QSLSent;
    if (!(shown == record_))
        return true;
    return MarksChanged();
}

// The list is sorted on screen: items are matched by award, not by place.
bool TfmEditQso::MarksChanged() const {
    const QList<CallsignExMarks::Item> marks = ShownMarks();
    // With equal sizes it is enough to look up each shown award among the stored ones below; an
    // award that is not found counts as a change as well.
    if (marks.size() != marks_.size())
        return true;
    for (const CallsignExMarks::Item& mark : marks) {
        const auto stored =
            std::find_if(marks_.begin(), marks_.end(),
                         [&](const CallsignExMarks::Item& item) { return item.Award == mark.Award; });
        if (stored == marks_.end() || stored->Ticked != mark.Ticked || stored->Comment != mark.Comment)
            return true;
    }
    return false;
}

void TfmEditQso::UpdateButtons() {
    // The signal tells the buttons that the record set's state may have changed; EditQsoLink
    // answers their questions from Loaded and Pending.
    if (link_)
        emit link_->Changed();
    EnableGrid(!Pending());
}

QDate TfmEditQso::TodayDate() const {
    return Today ? Today() : QDate::currentDate();
}

// Names the country of the DXCC prefix in the form, not of the stored one, so an unsaved choice
// shows at once. An unknown prefix empties both the title and the field.
void TfmEditQso::ShowTerritory() {
    const TPrefixEntry* country = CountryOfPrefix(eDXCC->text());
    const QString name = country ? country->Country : QString();
    Contact->setTitle(name);
    eTerritoty->setText(name);
}

// Works out the territory in two steps: by call and date through the finder, and if that yields
// nothing, by the DXCC number already in the form. When both fail the fields stay as they are. An
// empty call stops before either step.
void TfmEditQso::SpeedButton4Click() {
    const QString call = CallSign->text().trimmed();
    if (call.isEmpty())
        return;
    TFindTerritory found;
    if (findTerritory_ && findTerritory_(call, DateOf(QSODate), found)) {
        // Unticks NoCalcDXCC, the opposite of ChooseTerritory: this territory was computed from
        // the call, not picked by hand.
        dbchkValidDX->setChecked(false);
        eContinent->setText(found.Continent);
        eCQ->setText(PadZone(found.CQZone));
        eItu->setText(PadZone(found.ITUZone));
        ePrefix->setText(found.Prefix);
        eDXCC->setText(found.ARRLPrefix);
        DBEdit1->setText(QString::number(found.DXCC));
    } else if (const TPrefixEntry* country = CountryOfDxcc(DBEdit1->text())) {
        // Zones as the country table stores them; the hand-set mark and the number stay.
        eContinent->setText(country->Continent);
        eCQ->setText(country->CQZone);
        eItu->setText(country->ITUZone);
        ePrefix->setText(country->ARRLPrefix);
        eDXCC->setText(country->ARRLPrefix);
    }
    ShowTerritory();
}

void TfmEditQso::QSLRecButtonClick() {
    received->setChecked(true);
    // Replaces a date already there, because the button means today; the date can still be edited
    // before Apply.
    ShowDate(dxQSLRecDate, TodayDate());
}

void TfmEditQso::QSLSentButtonClick() {
    // setChecked does not fire idClicked, so DBRadioGroup1Click is not run and the date is set
    // here, also over an earlier one.
    DBRadioGroup1->button(0)->setChecked(true);
    ShowDate(dxQSLSentDate, TodayDate());
}

// Keeps the sent date in line with the state: choosing "Sent" fills in today only if no date is
// there, and any other state clears the date.
void TfmEditQso::DBRadioGroup1Click(int item) {
    if (item == 0) {
        if (!DateOf(dxQSLSentDate).isValid())
            ShowDate(dxQSLSentDate, TodayDate());
    } else {
        ShowDate(dxQSLSentDate, QDate());
    }
}

// The LoTW date follows its tick in the same way: cleared when the tick goes, set to today when it
// comes and the date is empty, otherwise kept.
void TfmEditQso::DBCheckBox2Click(bool ticked) {
    if (!ticked)
        ShowDate(dxDBDateEdit1, QDate());
    else if (!DateOf(dxDBDateEdit1).isValid())
        ShowDate(dxDBDateEdit1, TodayDate());
}

// Writes the pending change and returns an empty text on success, else the reason. The row comes
// first, because the marks and the grid both refer to the stored contact.
QString TfmEditQso::Store() {
    if (!loaded_)
        return QStringLiteral("The contact is not in the log");
    QsoRecord qso = Shown();
    // Read before anything is written, because FillAwardsExList further down rebuilds the list and
    // marks_ from the file.
    const QList<CallsignExMarks::Item> marks = ShownMarks();
    const bool marksChanged = MarksChanged();
    try {
        writer_.Update(qso);
    } catch (const DatabaseError& error) {
        // record_ and the fields are untouched at this point, so the change is still pending and
        // Apply can be tried again.
        return error.Message();
    }
    record_ = std::move(qso);
    // Appended at each successful store, so a contact applied twice is listed twice.
    savedKeys_.append(record_.UnUsedIndex);
    if (marksChanged) {
        // The marks name the stored contact, so they are written once the row is.
        IniDocument ini = IniDocument::Load(awardsExPath_);
        ini.WriteAsWindowsText();
        CallsignExMarks::Store(ini, marks, record_, logIndex_);
        QString error;
        // The row is already stored, so a failed save of the marks is shown as a message and Store
        // still reports success. The refill below then shows what the file really holds.
        if (!ini.Save(awardsExPath_, std::nullopt, &error))
            messages_.ShowMessage(error);
    }
    if (log_) {
        // The saved row may move in the grid's order; the dialog stays on it.
        const QSignalBlocker quiet(DBGrid1->selectionModel());
        // Tells the model the row has changed. The row number may differ afterwards, so it is
        // looked up again by key, and a contact no longer among the rows leaves the grid as it is.
        log_->RowSaved(record_.UnUsedIndex);
        const int row = log_->RowOfKey(record_.UnUsedIndex);
        if (row >= 0)
            DBGrid1->setCurrentIndex(log_->index(row, log_->ColumnOf(QStringLiteral("CallSign"))));
    }
    // Showing the stored record again brings the fields and record_ together, so the update that
    // follows finds nothing pending and unlocks the grid.
    ShowRecord(record_);
    FillAwardsExList();
    UpdateButtons();
    return {};
}

// Stores like the Apply button for callers that have no use for a result; the error goes to the
// receiver set on that button, if there is one.
void TfmEditQso::SaveClick() {
    if (!loaded_)
        return;
    const QString error = Store();
    if (!error.isEmpty() && SaveButton->Messages)
        SaveButton->Messages->ShowMessage(error);
}

// Goes back to the contact as last read or applied, without reading the row again. The award ticks
// are rebuilt from their file, as they are not part of record_.
void TfmEditQso::UndoClick() {
    ShowRecord(record_);
    FillAwardsExList();
    UpdateButtons();
}

// Leaving takes two steps while a change is pending: the first call undoes it and keeps the window
// open, the next one closes.
void TfmEditQso::ExitFormExecute() {
    if (Pending()) {
        UndoClick();
        return;
    }
    QDialog::reject();
}

void TfmEditQso::keyPressEvent(QKeyEvent* event) {
    // QDialog closes at once on Esc, so the plain key is caught before the base class sees it and
    // follows the same two steps as the Close button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ExitFormExecute();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The title bar's close and a plain reject close without touching a pending change.
void TfmEditQso::reject() {
    QDialog::reject();
}
