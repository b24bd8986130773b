/*
 * Lets the operator maintain two database tables side by side, the band plan and the mode list,
 * with a small dialog for one band-plan row. EditFreqModeRow carries a row through that dialog: it
 * posts pending grid edits, fills the fields from the current record, and on OK writes them back
 * by column name and submits. The model is then read again and the stored row is found by its ID,
 * because sorting may have moved it. Database failures from both tables end in
 * ReportDatabaseError.
 */
#include "reference/TfmBandsModeMenger.h"

#include "core/FrequencyConversion.h"
#include "data/BandPlanModel.h"
#include "data/ModeListModel.h"
#include "reference/EditableChoice.h"
#include "widgets/OperatorDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlError>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QStringList kTrcvrModes = {"CW_U", "CW_L", "USB", "LSB", "DIG_U", "DIG_L", "AM", "FM"};
// Two entries, BPSK and bpsk, differ in case alone, so comparing or tidying these texts without
// regard to case would merge them.
const QStringList kMmvariModes = {"GMSK",   "FSK",    "FSK-W",  "BPSK", "bpsk", "rtty-L",
                                  "rtty-U", "mfsk-L", "mfsk-U", "SSB",  "CW",   "FM"};

// The validator limits which characters can be typed, not whether they form a number: 12-5 passes
// the pattern. OkClick therefore still parses the text before the dialog may close.
QLineEdit* Frequency(QWidget* owner, const char* name) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    // Up to seven digits or signs, none required.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+0-9]{0,7}")), edit));
    return edit;
}

// A grid cell of the band plan whose text the model refuses is reported, not dropped silently.
class RefusalDelegate : public QStyledItemDelegate {
public:
    RefusalDelegate(BandPlanModel& model, OperatorDialogs& dialogs, QObject* parent)
        : QStyledItemDelegate(parent), model_(model), dialogs_(dialogs) {}
    // The base class hands the editor's text to the model first, so LastRefusal is read after that
    // attempt. The typed reference model_ is needed because the model argument is a plain
    // QAbstractItemModel without LastRefusal.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        QStyledItemDelegate::setModelData(editor, model, index);
        if (!model_.LastRefusal().isEmpty())
            dialogs_.ShowError(model_.LastRefusal());
    }

private:
    BandPlanModel& model_;
    OperatorDialogs& dialogs_;
};

} // namespace

TfmEdidBandsMenger::TfmEdidBandsMenger(const QStringList& bands, const QStringList& modes,
                                       OperatorDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("fmEdidBandsMenger"));
    Bands = EditableChoice(this, "Bands", bands);
    Modes = EditableChoice(this, "Modes", modes);
    TrcvrMode = EditableChoice(this, "TrcvrMode", kTrcvrModes);
    MmvariMode = EditableChoice(this, "MmvariMode", kMmvariModes);
    StartFreq = Frequency(this, "StartFreq");
    EndFreq = Frequency(this, "EndFreq");
    Preferred = Frequency(this, "Preferred");
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setDefault(true);
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Bands"), Bands);
    form->addRow(QStringLiteral("Modes"), Modes);
    form->addRow(QStringLiteral("TrcvrMode"), TrcvrMode);
    form->addRow(QStringLiteral("MmvariMode"), MmvariMode);
    form->addRow(QStringLiteral("StartFreq"), StartFreq);
    form->addRow(QStringLiteral("EndFreq"), EndFreq);
    form->addRow(QStringLiteral("Preferred"), Preferred);
    form->addRow(OkButton, CloseButton);
    connect(OkButton, &QPushButton::clicked, this, &TfmEdidBandsMenger::OkClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Stops at the first frequency that does not parse and shows its reason. The dialog then stays
// open with all entries kept, so the operator can correct the field and press OK again.
void TfmEdidBandsMenger::OkClick() {
    for (const QLineEdit* edit : {StartFreq, EndFreq, Preferred}) {
        QString reason;
        if (!BandPlanModel::FrequencyValue(edit->text(), &reason)) {
            dialogs_.ShowError(reason);
            return;
        }
    }
    accept();
}

TfmBandsModeMenger::TfmBandsModeMenger(const QSqlDatabase& logs, OperatorDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("fmBandsModeMenger"));
    setWindowTitle(QStringLiteral("Bands - Modes manager"));
    plan_ = new BandPlanModel(logs, this);
    modes_ = new ModeListModel(logs, this);

    actEdit.setText(QStringLiteral("Edit"));
    actInsert.setText(QStringLiteral("Insert"));
    actDelete.setText(QStringLiteral("Delete"));
    actModeInsert.setText(QStringLiteral("Insert"));
    actModeDelete.setText(QStringLiteral("Delete"));

    dxDBGrid1 = new QTableView(this);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid1->setModel(plan_);
    // A view does not take ownership of its delegate, so the grid is passed as parent to have the
    // delegate deleted with it.
    dxDBGrid1->setItemDelegate(new RefusalDelegate(*plan_, dialogs_, dxDBGrid1));
    // Columns can be hidden once the model is set, not before. ID stays in the model though
    // unseen, since EditFreqModeRow finds the stored row by it.
    dxDBGrid1->setColumnHidden(plan_->Column("ID"), true);
    dxDBGrid1->setColumnHidden(plan_->Column("Cyrr"), true);
    dxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dxDBGrid1->verticalHeader()->hide();
    dxDBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    dxDBGrid1->addActions({&actEdit, &actInsert, &actDelete});
    auto* planTools = new QToolBar(this);
    planTools->addActions({&actEdit, &actInsert, &actDelete});

    dxDBGrid2 = new QTableView(this);
    dxDBGrid2->setObjectName(QStringLiteral("dxDBGrid2"));
    dxDBGrid2->setModel(modes_);
    dxDBGrid2->setColumnHidden(modes_->fieldIndex(QStringLiteral("id")), true);
    dxDBGrid2->verticalHeader()->hide();
    auto* modeTools = new QToolBar(this);
    modeTools->addActions({&actModeInsert, &actModeDelete});

    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    auto* left = new QVBoxLayout;
    left->addWidget(planTools);
    left->addWidget(dxDBGrid1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(modeTools);
    right->addWidget(dxDBGrid2, 1);
    auto* grids = new QHBoxLayout;
    grids->addLayout(left, 3);
    grids->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    resize(1000, 560);

    connect(&actEdit, &QAction::triggered, this, [this] { EditFreqModeRow(false); });
    connect(&actInsert, &QAction::triggered, this, [this] { EditFreqModeRow(true); });
    connect(&actDelete, &QAction::triggered, this, &TfmBandsModeMenger::DeleteFreqModeRow);
    connect(dxDBGrid1, &QTableView::doubleClicked, this, [this] { EditFreqModeRow(false); });
    connect(&actModeInsert, &QAction::triggered, this, [this] {
        // Edits waiting in either grid are posted before the new line is added, so they are not
        // mixed with it. The line itself is not submitted here; the Mode cell becomes current,
        // ready for typing.
        PostPending();
        modes_->insertRow(modes_->rowCount());
        dxDBGrid2->setCurrentIndex(modes_->index(modes_->rowCount() - 1, modes_->fieldIndex("Mode")));
    });
    connect(&actModeDelete, &QAction::triggered, this, [this] {
        const QModelIndex current = dxDBGrid2->currentIndex();
        if (current.isValid() && dialogs_.Confirm(QStringLiteral("Delete record?")) &&
            !(modes_->removeRow(current.row()) && modes_->submitAll()))
            ReportDatabaseError(QStringLiteral("Delete"));
        // Reading the table again also drops a removal that could not be submitted, so the grid
        // shows what the database holds.
        modes_->select();
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

// The band plan's error text is preferred; the mode list's is used when the plan reports none. The
// action goes in front, as in "Insert: " followed by the driver's text.
void TfmBandsModeMenger::ReportDatabaseError(const QString& action) {
    const QString text =
        plan_->lastError().isValid() ? plan_->lastError().text() : modes_->lastError().text();
    dialogs_.ShowError(action + QStringLiteral(": ") + text);
}

void TfmBandsModeMenger::PostPending() {
    // The isDirty tests keep an unchanged grid from being submitted, which could read it again and
    // lose its current row.
    if ((plan_->isDirty() && !plan_->submitAll()) || (modes_->isDirty() && !modes_->submitAll()))
        ReportDatabaseError(QStringLiteral("Save"));
}

bool TfmBandsModeMenger::EditFreqModeRow(bool insert) {
    // Posting comes first because the submitAll and revertAll below act on the whole model: a
    // half-finished grid edit would be stored or thrown away together with this row. The current
    // row is read afterwards, since posting can repopulate the grid.
    PostPending();
    const int current = dxDBGrid1->currentIndex().isValid() ? dxDBGrid1->currentIndex().row() : -1;
    // Edit needs a current row. Insert does without one and then opens the dialog with its fields
    // as built.
    if (!insert && current < 0)
        return false;
    // Both choice lists are gathered anew on each call, so changes to the band table or the mode
    // list show up the next time the dialog opens.
    QStringList bands;
    for (const TBandRecord& row : ProgramBandTable().Rows())
        bands << row.MhzText;
    QStringList modes;
    for (int r = 0; r < modes_->rowCount(); ++r)
        modes << modes_->data(modes_->index(r, modes_->fieldIndex("Mode"))).toString();
    TfmEdidBandsMenger dialog(bands, modes, dialogs_, this);
    // These arrays run in parallel: texts[i] names the column for boxes[i], numbers[i] the one for
    // edits[i]. The same pairs serve for reading and writing, so a new field has to be added to
    // both halves at the same position.
    const char* texts[] = {"Bands", "Modes", "TrcvrMode", "MmvariMode"};
    const char* numbers[] = {"StartFreq", "EndFreq", "Preferred"};
    QComboBox* boxes[] = {dialog.Bands, dialog.Modes, dialog.TrcvrMode, dialog.MmvariMode};
    QLineEdit* edits[] = {dialog.StartFreq, dialog.EndFreq, dialog.Preferred};
    if (current >= 0) {
        const QSqlRecord row = plan_->record(current);
        for (int i = 0; i < 4; ++i)
            boxes[i]->setEditText(row.value(QLatin1String(texts[i])).toString());
        for (int i = 0; i < 3; ++i)
            edits[i]->setText(row.value(QLatin1String(numbers[i])).toString());
    }
    if (dialogs_.ExecModal(dialog) != QDialog::Accepted)
        return false;
    // A new row goes after the last one: with 12 rows it gets index 12, which stays its index
    // while the fields are set.
    const int row = insert ? plan_->rowCount() : current;
    if (insert && !plan_->insertRow(row)) {
        ReportDatabaseError(QStringLiteral("Insert"));
        return false;
    }
    for (int i = 0; i < 4; ++i)
        plan_->setData(plan_->index(row, plan_->Column(texts[i])), boxes[i]->currentText());
    for (int i = 0; i < 3; ++i)
        plan_->setData(plan_->index(row, plan_->Column(numbers[i])), edits[i]->text());
    if (!plan_->submitAll()) {
        ReportDatabaseError(insert ? QStringLiteral("Insert") : QStringLiteral("Edit"));
        // Without this the refused values, or the refused new row, would stay pending in the model
        // and be submitted again with the next change.
        plan_->revertAll();
        return false;
    }
    // Back on the stored row, wherever the order puts it: a new row has the highest ID.
    const QVariant id = insert ? QVariant() : plan_->record(current).value("ID");
    plan_->select();
    int stored = -1;
    for (int r = 0; r < plan_->rowCount(); ++r) {
        const QVariant rowId = plan_->record(r).value("ID");
        // For an insert the highest ID wins: with IDs 4, 9 and 7, stored goes from 0 to 1 and
        // stays there. For an edit the row with the remembered ID is taken.
        if (insert ? stored < 0 || rowId.toLongLong() > plan_->record(stored).value("ID").toLongLong()
                   : rowId == id)
            stored = r;
    }
    // When no row matches, stored is still -1 and the grid's current row is left alone; the method
    // returns true all the same, as the row was submitted.
    if (stored >= 0)
        dxDBGrid1->setCurrentIndex(plan_->index(stored, plan_->Column("Bands")));
    return true;
}

void TfmBandsModeMenger::DeleteFreqModeRow() {
    const QModelIndex current = dxDBGrid1->currentIndex();
    if (!current.isValid() || !dialogs_.Confirm(QStringLiteral("Delete record?")))
        return;
    if (!plan_->removeRow(current.row()) || !plan_->submitAll())
        ReportDatabaseError(QStringLiteral("Delete"));
    // Runs after success and failure alike, so a row whose deletion was refused appears again.
    plan_->select();
}
