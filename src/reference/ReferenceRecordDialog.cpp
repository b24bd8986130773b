/*
 * Builds and runs one dialog class that serves three kinds of reference record, the kind deciding
 * which fields exist. Load must find the widgets the constructor made, and Record reads the same
 * widgets back; a field the kind does not have stays a null pointer, which both check for. In
 * between, the slots change only the widgets: they edit the mask list, mark the country name,
 * fetch a time difference or copy values from a picked table row. The dialog never writes to a
 * table itself. Tables, modal windows and the time lookup arrive through the context, and several
 * slots do nothing when their part of it is null.
 */
#include "reference/ReferenceRecordDialog.h"

#include "core/CallsignRules.h"
#include "data/TAdm.h"
#include "reference/EditableChoice.h"
#include "reference/PrefixListTester.h"
#include "reference/ReferencePicker.h"
#include "reference/TfmTestPrefixList.h"
#include "reference/UpperCaseValidator.h"
#include "widgets/FormTranslator.h"
#include "widgets/OperatorDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The first entry also serves as Load's default for a record without a continent.
const QStringList kContinents = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};

std::optional<QString> AskMask(QWidget* parent, const QString& initial) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent, QStringLiteral("Input Box"), QStringLiteral("Prompt"),
                                               QLineEdit::Normal, initial, &ok);
    // Cancel gives nullopt, while OK on an empty box gives an empty text; the callers treat both
    // as no change.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

QLineEdit* Text(QWidget* owner, const char* name, int maxLength, bool upper = false) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    // The limit also cuts texts set by code, so a longer stored value is shortened as soon as Load
    // puts it into the field.
    edit->setMaxLength(maxLength);
    if (upper)
        edit->setValidator(new UpperCaseValidator(edit));
    return edit;
}

QLineEdit* Number(QWidget* owner, const char* name, int low, int high) {
    auto* edit = Text(owner, name, 10);
    // A validator restrains typing only; setText from Load or a picker is not checked against the
    // range.
    edit->setValidator(new QIntValidator(low, high, edit));
    return edit;
}

QLineEdit* Coordinate(QWidget* owner, const char* name) {
    auto* edit = Text(owner, name, 12);
    // Numbers run from 0 to 180 without a sign, since the direction is held by the hemisphere box
    // beside the field. The range is the same for latitude and longitude.
    auto* validator = new QDoubleValidator(0, 180, 4, edit);
    // Without the C locale the validator would follow the system's decimal sign, while
    // FormatCoordinate parses with a point only.
    validator->setLocale(QLocale::c());
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit->setValidator(validator);
    return edit;
}

// Selects the matching entry, or shows the text itself when the list does not hold it, so an
// unusual stored value survives a Load and Record. In that case the current index says nothing
// about the shown text, which is why Record reads currentText.
void SetChoice(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    if (i >= 0)
        box->setCurrentIndex(i);
    else
        box->setEditText(text);
}

} // namespace

ReferenceRecordDialog::ReferenceRecordDialog(ReferenceTableKind kind, ReferenceDialogContext context,
                                             QWidget* parent)
    : QDialog(parent), kind_(kind), context_(std::move(context)) {
    // A caller may supply its own question; filling in the default here lets the mask slots call
    // InputBox without checking it.
    if (!context_.InputBox)
        context_.InputBox = AskMask;
    const bool country = kind == ReferenceTableKind::Country;
    const bool province = kind == ReferenceTableKind::Province;
    const bool unique = kind == ReferenceTableKind::UniqueCalls;
    setObjectName(country ? "fmEditCountry" : province ? "fmEditProvince" : "fmEditUniqueCalls");
    setWindowTitle(country    ? QStringLiteral("Edit Country")
                   : province ? QStringLiteral("Edit Province")
                              : QStringLiteral("Edit Unique Calls"));
    setModal(true);

    auto* form = new QFormLayout;
    Country = Text(this, "Country", 100);
    DXCC = Number(this, "DXCC", 0, 999);
    CQZone = Number(this, "CQZone", 0, 100);
    ITUZone = Number(this, "ITUZone", 0, 100);
    Continent = EditableChoice(this, "Continent", kContinents);
    ARRLPrefix = Text(this, "ARRLPrefix", 7, true);
    Latitude = Coordinate(this, "Latitude");
    cLatitude = EditableChoice(this, "cLatitude", {"N", "S"});
    Longitude = Coordinate(this, "Longitude");
    cLongitude = EditableChoice(this, "cLongitude", {"W", "E"});
    StartDateChecked = new QCheckBox(this);
    StartDate = new QDateEdit(this);
    StartDate->setObjectName(QStringLiteral("StartDate"));
    StartDate->setCalendarPopup(true);
    StartDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    EndDateChecked = new QCheckBox(this);
    EndDate = new QDateEdit(this);
    EndDate->setObjectName(QStringLiteral("EndDate"));
    EndDate->setCalendarPopup(true);
    EndDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The returned layout has no parent yet; the form takes ownership when addRow receives it.
    const auto row = [this](QWidget* a, QWidget* b) {
        auto* box = new QHBoxLayout;
        box->addWidget(a, 1);
        box->addWidget(b);
        return box;
    };
    if (unique) {
        Callsign = Text(this, "Callsign", 20, true);
        QSL = Text(this, "QSL", 20, true);
        form->addRow(QStringLiteral("Callsign:"), Callsign);
        form->addRow(QStringLiteral("QSL:"), QSL);
    }
    // Created for each kind so that it can be connected without a check further down. Countries
    // hide it, as their DXCC is typed directly.
    ShowARRLlist = new QPushButton(QStringLiteral("..."), this);
    ShowARRLlist->setObjectName(QStringLiteral("ShowARRLlist"));
    if (unique) {
        ShowProvinceLlist = new QPushButton(QStringLiteral("..."), this);
        ShowProvinceLlist->setObjectName(QStringLiteral("ShowProvinceLlist"));
    }
    form->addRow(QStringLiteral("Country:"), Country);
    if (unique) {
        Prefix = Text(this, "Prefix", 100);
        form->addRow(QStringLiteral("Prefix:"), row(Prefix, ShowProvinceLlist));
    } else if (province) {
        Prefix = Text(this, "Prefix", 100);
        form->addRow(QStringLiteral("Prefix:"), Prefix);
    }
    if (country) {
        form->addRow(QStringLiteral("DXCC:"), DXCC);
        ShowARRLlist->hide();
    } else {
        form->addRow(QStringLiteral("DXCC:"), row(DXCC, ShowARRLlist));
    }
    form->addRow(QStringLiteral("CQ Zone:"), CQZone);
    form->addRow(QStringLiteral("ITU Zone:"), ITUZone);
    if (country) {
        // Connected only after the entries are in place, so filling the box does not run
        // StatusChange. Country already exists by then, which the slot relies on.
        Status = EditableChoice(this, "Status", {"Active", "Deleted"});
        form->addRow(QStringLiteral("Status:"), Status);
        connect(Status, &QComboBox::currentTextChanged, this, &ReferenceRecordDialog::StatusChange);
    }
    form->addRow(QStringLiteral("Continent:"), Continent);
    form->addRow(QStringLiteral("DXCC Prefix:"), ARRLPrefix);
    form->addRow(QStringLiteral("Latitude:"), row(Latitude, cLatitude));
    form->addRow(QStringLiteral("Longitude:"), row(Longitude, cLongitude));
    if (!unique) {
        Comment = Text(this, "Comment", 100);
        form->addRow(QStringLiteral("Commentary:"), Comment);
    }
    form->addRow(QStringLiteral("Start Date:"), row(StartDate, StartDateChecked));
    form->addRow(QStringLiteral("End Date:"), row(EndDate, EndDateChecked));
    if (!unique) {
        TimeDiff = Text(this, "TimeDiff", 6);
        btn1 = new QPushButton(QStringLiteral("..."), this);
        btn1->setObjectName(QStringLiteral("btn1"));
        btn1->setToolTip(QStringLiteral("Update time Diff from ") + context_.TimeZoneAddress);
        form->addRow(QStringLiteral("TimeDiff:"), row(TimeDiff, btn1));
        connect(btn1, &QPushButton::clicked, this, &ReferenceRecordDialog::UpdateTimeDiff);
    }
    // Picked columns are set only through the pickers.
    if (unique) {
        for (QWidget* w : {static_cast<QWidget*>(Country), static_cast<QWidget*>(DXCC),
                           static_cast<QWidget*>(ARRLPrefix), static_cast<QWidget*>(Prefix)})
            w->setEnabled(false);
    }
    // A subdivision takes these two from the country picker as well, but its country name and its
    // own prefix remain open to typing.
    if (province) {
        DXCC->setEnabled(false);
        ARRLPrefix->setEnabled(false);
    }

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    left->addLayout(buttons);
    layout->addLayout(left, 1);
    // Mask and btTest are made together or not at all, so the slots reached from them may use Mask
    // without a null check.
    if (!unique) {
        Mask = new QListWidget(this);
        Mask->setObjectName(QStringLiteral("Mask"));
        Mask->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The list keeps itself in order: an inserted or renamed mask moves to its sorted place,
        // and Masks returns that order.
        Mask->setSortingEnabled(true);
        auto* edit = new QAction(QStringLiteral("Edit"), Mask);
        auto* insert = new QAction(QStringLiteral("Insert"), Mask);
        auto* separator = new QAction(Mask);
        separator->setSeparator(true);
        auto* remove = new QAction(QStringLiteral("Delete"), Mask);
        // This policy makes the list show its own actions as the context menu, so no menu object
        // is needed.
        Mask->setContextMenuPolicy(Qt::ActionsContextMenu);
        Mask->addActions({edit, insert, separator, remove});
        connect(edit, &QAction::triggered, this, &ReferenceRecordDialog::EditMask);
        connect(insert, &QAction::triggered, this, &ReferenceRecordDialog::InsertMask);
        connect(remove, &QAction::triggered, this, &ReferenceRecordDialog::DeleteMasks);
        connect(Mask, &QListWidget::itemDoubleClicked, this, &ReferenceRecordDialog::EditMask);
        btTest = new QPushButton(QStringLiteral("Test"), this);
        btTest->setObjectName(QStringLiteral("btTest"));
        connect(btTest, &QPushButton::clicked, this, &ReferenceRecordDialog::TestMasks);
        auto* right = new QVBoxLayout;
        right->addWidget(Mask, 1);
        right->addWidget(btTest);
        layout->addLayout(right, 1);
    }
    connect(ShowARRLlist, &QPushButton::clicked, this, &ReferenceRecordDialog::ShowARRLlistExecute);
    // The button exists for unique calls only, and connecting a null sender would fail.
    if (ShowProvinceLlist)
        connect(ShowProvinceLlist, &QPushButton::clicked, this,
                &ReferenceRecordDialog::ShowProvinceLlistExecute);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last so that all the widgets exist when the window is translated. Without an Adm object
    // the texts set above stay.
    if (const TAdm* adm = Adm())
        FormTranslator::TranslateWindow(adm->Language, adm->ProgramDir, this);
}

void ReferenceRecordDialog::Load(const ReferenceRecord& r) {
    Country->setText(r.Country);
    DXCC->setText(r.DXCC);
    CQZone->setText(r.CQZone);
    ITUZone->setText(r.ITUZone);
    if (Status) {
        // Without the blocker, choosing the status would trigger StatusChange, and merely loading
        // a record could rewrite the country name just set above.
        const QSignalBlocker quiet(Status);
        SetChoice(Status, r.Status);
    }
    SetChoice(Continent, r.Continent.isEmpty() ? kContinents.first() : r.Continent);
    ARRLPrefix->setText(r.ARRLPrefix);
    if (Prefix)
        Prefix->setText(r.Prefix);
    if (Callsign)
        Callsign->setText(r.Callsign);
    if (QSL)
        QSL->setText(r.QSL);
    if (Comment)
        Comment->setText(r.Comment);
    if (TimeDiff)
        TimeDiff->setText(r.TimeDiff);
    Latitude->setText(ReferenceRecordRows::FormatCoordinate(r.Latitude));
    SetChoice(cLatitude, r.LatitudeHemisphere.isEmpty() ? QStringLiteral("N") : r.LatitudeHemisphere);
    Longitude->setText(ReferenceRecordRows::FormatCoordinate(r.Longitude));
    SetChoice(cLongitude, r.LongitudeHemisphere.isEmpty() ? QStringLiteral("W") : r.LongitudeHemisphere);
    // The check box alone tells whether there is a date. An unchecked one still has today's date
    // beside it as a starting point, and Record ignores that date.
    StartDateChecked->setChecked(r.StartDate.isValid());
    StartDate->setDate(r.StartDate.isValid() ? r.StartDate : QDate::currentDate());
    EndDateChecked->setChecked(r.EndDate.isValid());
    EndDate->setDate(r.EndDate.isValid() ? r.EndDate : QDate::currentDate());
    if (Mask)
        SetMasks(r.Masks);
}

// Reads the fields as they stand, with empty texts for those this kind lacks. The result can
// differ from the loaded record even if nobody typed: a latitude of "52.5" comes back as
// "52.5000", and an empty continent as "AF".
ReferenceRecord ReferenceRecordDialog::Record() const {
    ReferenceRecord r;
    r.Country = Country->text();
    r.DXCC = DXCC->text();
    r.CQZone = CQZone->text();
    r.ITUZone = ITUZone->text();
    r.Status = Status ? Status->currentText() : QString();
    r.Continent = Continent->currentText();
    r.ARRLPrefix = ARRLPrefix->text();
    r.Prefix = Prefix ? Prefix->text() : QString();
    r.Callsign = Callsign ? Callsign->text() : QString();
    r.QSL = QSL ? QSL->text() : QString();
    r.Comment = Comment ? Comment->text() : QString();
    r.TimeDiff = TimeDiff ? TimeDiff->text() : QString();
    r.Latitude = ReferenceRecordRows::FormatCoordinate(Latitude->text());
    r.LatitudeHemisphere = cLatitude->currentText();
    r.Longitude = ReferenceRecordRows::FormatCoordinate(Longitude->text());
    r.LongitudeHemisphere = cLongitude->currentText();
    // An unchecked box yields the null date whatever the date field shows, and Store then writes
    // null.
    r.StartDate = StartDateChecked->isChecked() ? StartDate->date() : QDate();
    r.EndDate = EndDateChecked->isChecked() ? EndDate->date() : QDate();
    r.Masks = Masks();
    return r;
}

QStringList ReferenceRecordDialog::Masks() const {
    QStringList masks;
    // The test of Mask in the loop condition makes this return an empty list for unique calls.
    for (int i = 0; Mask && i < Mask->count(); ++i)
        masks << Mask->item(i)->text();
    return masks;
}

// Needs an existing Mask, so Load checks first. Clearing deletes the old items, and pointers to
// them must not be kept across this call.
void ReferenceRecordDialog::SetMasks(const QStringList& masks) {
    Mask->clear();
    Mask->addItems(masks);
}

void ReferenceRecordDialog::InsertMask() {
    const std::optional<QString> answer = context_.InputBox(this, QString());
    // A blank answer adds nothing. Trimming serves the test only; the mask is added exactly as
    // entered, since its blanks are kept.
    if (answer && !answer->trimmed().isEmpty())
        Mask->addItem(*answer);
}

void ReferenceRecordDialog::EditMask() {
    // With several masks selected the one furthest down the list is edited.
    QListWidgetItem* chosen = nullptr;
    // The loop does not stop at the first hit, so a later selected item replaces an earlier one.
    for (int i = 0; i < Mask->count(); ++i)
        if (Mask->item(i)->isSelected())
            chosen = Mask->item(i);
    if (!chosen)
        return;
    const std::optional<QString> answer = context_.InputBox(this, chosen->text());
    // A blank answer leaves the old mask in place; removing one is left to DeleteMasks. The
    // changed text may move the item in the sorted list, but the pointer stays valid.
    if (answer && !answer->trimmed().isEmpty())
        chosen->setText(*answer);
}

void ReferenceRecordDialog::DeleteMasks() {
    // selectedItems returns a separate list, so taking items out does not disturb the loop. Each
    // row is looked up afresh because earlier removals shift the rows below. takeItem hands over
    // ownership, and the unique_ptr deletes the item at once.
    for (QListWidgetItem* item : Mask->selectedItems())
        std::unique_ptr<QListWidgetItem> taken(Mask->takeItem(Mask->row(item)));
}

void ReferenceRecordDialog::StatusChange() {
    // Works on the name now in the field, so typed changes are kept: "Name" becomes "Name
    // [Deleted]" when the status reads "Deleted". While a status is being typed, a partial text
    // such as "Delet" adds no mark.
    Country->setText(ReferenceRecordRows::CountryNameForStatus(Country->text(), Status->currentText()));
}

void ReferenceRecordDialog::TestMasks() {
    if (!context_.Dialogs)
        return;
    // The tester works on a copy of the masks, so the list here changes only if its window is
    // accepted; cancelling drops the edits made there.
    TfmTestPrefixList tester(Masks(), context_.TestCallsign,
                             PrefixListTester([](QString& call) { return NormalizeCallsignForLookup(call); }),
                             this);
    if (context_.Dialogs->ExecModal(tester) == QDialog::Accepted)
        SetMasks(tester.Masks());
}

void ReferenceRecordDialog::UpdateTimeDiff() {
    // The answer may arrive after the dialog is gone. The QPointer turns null on destruction, and
    // the callback then returns without touching any field. As it sets widgets, it has to be
    // called on the GUI thread.
    const QPointer<ReferenceRecordDialog> self(this);
    const auto answered = [self](const std::optional<QString>& hours) {
        if (!self)
            return;
        if (hours)
            self->TimeDiff->setText(*hours);
        else if (self->context_.Dialogs)
            self->context_.Dialogs->ShowMessage(QStringLiteral("Error update time diff"));
    };
    // A missing lookup takes the same path as a failed one, so the user gets the message instead
    // of a button that does nothing.
    if (!context_.TimeDiffFromPosition) {
        answered(std::nullopt);
        return;
    }
    // The position is taken at the moment of the click, as typed and not rounded: "50.45" with "N"
    // is sent as "50.45N". Edits made while waiting do not alter the request.
    context_.TimeDiffFromPosition(
        ReferenceRecordRows::JoinCoordinate(Latitude->text(), cLatitude->currentText()),
        ReferenceRecordRows::JoinCoordinate(Longitude->text(), cLongitude->currentText()), answered);
}

// Splits the stored text of the picked row and shows it in the format Load uses. Unlike Load it
// fills in no default letter, so a row without coordinates passes an empty hemisphere on to the
// boxes.
void ReferenceRecordDialog::TakeCoordinates(const ReferenceTableFile& table, int row) {
    QString number, hemisphere;
    ReferenceRecordRows::SplitCoordinate(table.Text(row, QStringLiteral("Latitude")), number, hemisphere);
    Latitude->setText(ReferenceRecordRows::FormatCoordinate(number));
    SetChoice(cLatitude, hemisphere);
    ReferenceRecordRows::SplitCoordinate(table.Text(row, QStringLiteral("Longitude")), number, hemisphere);
    Longitude->setText(ReferenceRecordRows::FormatCoordinate(number));
    SetChoice(cLongitude, hemisphere);
}

void ReferenceRecordDialog::ShowARRLlistExecute() {
    if (!context_.Countries || !context_.Dialogs)
        return;
    ReferenceTableFile& countries = *context_.Countries;
    TfmARRLlist picker(countries, this);
    // Opens the picker on the country already entered. The comparison is by text, so "14" finds
    // "14" but not "014", and the first matching row wins. Without a match the picker keeps its
    // own starting row.
    const QString dxcc = DXCC->text().trimmed();
    if (!dxcc.isEmpty())
        for (int r = 0; r < countries.RowCount(); ++r)
            if (countries.Text(r, QStringLiteral("DXCC")) == dxcc) {
                picker.SetCurrentRow(r);
                break;
            }
    // Accepting with no current row counts as cancelling, so the fields stay as they were.
    if (context_.Dialogs->ExecModal(picker) != QDialog::Accepted || picker.ChosenRow() < 0)
        return;
    // The number is a row of the table file, not of the sorted grid, and can therefore index
    // countries directly.
    const int r = picker.ChosenRow();
    const auto text = [&](const char* column) { return countries.Text(r, QLatin1String(column)); };
    DXCC->setText(text("DXCC"));
    ARRLPrefix->setText(text("ARRLPrefix"));
    // A subdivision takes only the two values above and keeps its own name, zones and coordinates.
    // Prefix and the rest are overwritten for unique calls alone.
    if (kind_ != ReferenceTableKind::UniqueCalls)
        return;
    Country->setText(text("Country"));
    CQZone->setText(text("CQZone"));
    ITUZone->setText(text("ITUZone"));
    SetChoice(Continent, text("Continent"));
    // With just the country known, its prefix stands in for the subdivision's. Picking a
    // subdivision afterwards replaces it with that row's own Prefix.
    Prefix->setText(text("ARRLPrefix"));
    TakeCoordinates(countries, r);
}

void ReferenceRecordDialog::ShowProvinceLlistExecute() {
    if (!context_.Provinces || !context_.Dialogs)
        return;
    ReferenceTableFile& provinces = *context_.Provinces;
    TfmProvince picker(provinces, this);
    // Starts on the first row whose Prefix equals the field exactly, so reopening the picker shows
    // the earlier choice.
    for (int r = 0; r < provinces.RowCount(); ++r)
        if (provinces.Text(r, QStringLiteral("Prefix")) == Prefix->text()) {
            picker.SetCurrentRow(r);
            break;
        }
    if (context_.Dialogs->ExecModal(picker) != QDialog::Accepted || picker.ChosenRow() < 0)
        return;
    const int r = picker.ChosenRow();
    const auto text = [&](const char* column) { return provinces.Text(r, QLatin1String(column)); };
    // The subdivision row carries country values too, so one pick replaces all the location fields
    // together and they stay consistent with each other. Callsign, QSL and the dates are not
    // touched.
    Country->setText(text("Country"));
    DXCC->setText(text("DXCC"));
    CQZone->setText(text("CQZone"));
    ITUZone->setText(text("ITUZone"));
    SetChoice(Continent, text("Continent"));
    ARRLPrefix->setText(text("ARRLPrefix"));
    Prefix->setText(text("Prefix"));
    TakeCoordinates(provinces, r);
}
