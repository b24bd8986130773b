/*
 * Shows the local call book in a grid and edits one record at a time in the fields beside it.
 * ShowRow copies a record into the fields, a change by the user sets editing_, and Post writes the
 * fields back and rereads the grid. currentKey_ ties the fields to their record, with 0 for a new
 * one or none; showing_ marks changes made by the program. Moving to another row, inserting,
 * updating and closing first post a pending edit. Database calls run through Guarded, except the
 * duplicate removal, which reports its error later.
 */
#include "lookup/callbook/TfmInternalbook.h"

#include "data/sql/DatabaseError.h"
#include "lookup/LookupLogging.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Calls, managers, locators and states are kept in capitals.
void KeepUpperCase(QLineEdit& field) {
    // textEdited comes from the user's typing and not from setText, so the correction does not
    // call itself. The cursor is put back because setText moves it to the end.
    QObject::connect(&field, &QLineEdit::textEdited, &field, [&field](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = field.cursorPosition();
        field.setText(upper);
        field.setCursorPosition(cursor);
    });
}

} // namespace

TfmInternalbook::TfmInternalbook(const SqlExecutor& db, const QString& enteredCall, QWidget* parent)
    : QDialog(parent), model_(db) {
    setObjectName(QStringLiteral("TfmInternalbook"));
    setWindowTitle(QStringLiteral("Internal reference books"));
    if (parent)
        setPalette(parent->palette());
    // ShowError must be set before the first Guarded call below, which uses it to report a
    // database error.
    ShowError = [this](const QString& message) { QMessageBox::warning(this, windowTitle(), message); };
    Confirm = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
    };
    BuildLayout();
    // This must follow BuildLayout: the grid has no selection model to connect to until setModel
    // has run.
    ConnectFields();
    Guarded([this] { model_.Reload(); });
    FindCallsign.setText(enteredCall.toUpper());
    // An empty call leaves the text unchanged and setText sends no signal, so the search is run
    // directly.
    FindCallsignChange();
    if (currentKey_ == 0 && model_.rowCount() > 0)
        SelectRow(0);
}

void TfmInternalbook::BuildLayout() {
    FindCallsign.setObjectName(QStringLiteral("FindCallsign"));
    DBGrid1.setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1.setModel(&model_);
    DBGrid1.setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1.setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1.setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1.verticalHeader()->setDefaultSectionSize(DBGrid1.fontMetrics().height() + 4);
    DBGrid1.horizontalHeader()->setStretchLastSection(true);
    // The grid's fixed cells take the window colour.
    DBGrid1.horizontalHeader()->setPalette(palette());
    UpdateButton.setObjectName(QStringLiteral("UpdateButton"));
    UpdateButton.setToolTip(QStringLiteral("Update"));

    auto* tools = new QToolBar(this);
    tools->addActions({&InsertAction, &EditAction, &CancelAction, &PostAction, &DeleteAction});
    tools->addSeparator();
    tools->addAction(&UpdateButton);
    DBGrid1.setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid1.addActions({&InsertAction, &EditAction, &CancelAction, &PostAction, &DeleteAction});

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Callsign"), this));
    search->addWidget(&FindCallsign);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Call"), &DBEditCall);
    fields->addRow(QStringLiteral("Name"), &DBEditName);
    fields->addRow(QStringLiteral("QTH"), &DBEditQTH);
    fields->addRow(QStringLiteral("Manager"), &DBEditManager);
    fields->addRow(QStringLiteral("QTH locator"), &DBEditGrid);
    fields->addRow(QStringLiteral("State"), &DBEditState);
    fields->addRow(QStringLiteral("Note"), &DBMemoNote);
    fields->addRow(QString(), &DBCheckBoxChecked);

    auto* body = new QHBoxLayout;
    body->addWidget(&DBGrid1, 3);
    body->addLayout(fields, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tools);
    layout->addLayout(search);
    layout->addLayout(body);
    resize(900, 560);
}

void TfmInternalbook::ConnectFields() {
    for (QLineEdit* field : {&FindCallsign, &DBEditCall, &DBEditManager, &DBEditGrid, &DBEditState})
        KeepUpperCase(*field);
    connect(&FindCallsign, &QLineEdit::textChanged, this, &TfmInternalbook::FindCallsignChange);
    // Filling the memo and the check box from ShowRow signals just as the user's changes do; the
    // showing_ test keeps a record that is merely displayed from counting as edited.
    const auto startEdit = [this] {
        if (!showing_)
            editing_ = true;
    };
    for (QLineEdit* field : {&DBEditCall, &DBEditName, &DBEditQTH, &DBEditManager, &DBEditGrid, &DBEditState})
        connect(field, &QLineEdit::textEdited, this, startEdit);
    connect(&DBMemoNote, &QPlainTextEdit::textChanged, this, startEdit);
    connect(&DBCheckBoxChecked, &QCheckBox::toggled, this, startEdit);
    connect(DBGrid1.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { CurrentRowChanged(current.row()); });
    connect(&InsertAction, &QAction::triggered, this, &TfmInternalbook::Insert);
    connect(&EditAction, &QAction::triggered, this, &TfmInternalbook::Edit);
    connect(&CancelAction, &QAction::triggered, this, &TfmInternalbook::Cancel);
    connect(&PostAction, &QAction::triggered, this, &TfmInternalbook::Post);
    connect(&DeleteAction, &QAction::triggered, this, &TfmInternalbook::Delete);
    connect(&UpdateButton, &QAction::triggered, this, &TfmInternalbook::UpdateClick);
}

// Returns false after a database error has been logged and shown, so that the caller can stop.
// Other exceptions pass through.
bool TfmInternalbook::Guarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const DatabaseError& error) {
        qCWarning(lcLookup) << "Local call book:" << error.Message();
        ShowError(error.Message());
        return false;
    }
}

void TfmInternalbook::FindCallsignChange() {
    std::optional<qint64> key;
    // An error or a search without a match leaves the present row in place.
    if (!Guarded([&] { key = model_.Book().LocatePrefix(FindCallsign.text()); }) || !key)
        return;
    SelectRow(model_.RowOfKey(*key));
}

void TfmInternalbook::SelectRow(int row) {
    // Callers may pass the result of RowOfKey unchecked: a row outside the grid is ignored.
    if (row < 0 || row >= model_.rowCount())
        return;
    const QModelIndex index = model_.index(row, 0);
    DBGrid1.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    DBGrid1.scrollTo(index);
    // Selecting the row that is already current does not signal; show it anyway.
    if (model_.KeyAt(row) != currentKey_ || !editing_)
        ShowRow(row);
}

void TfmInternalbook::CurrentRowChanged(int row) {
    // The target is remembered by key, as Post rereads the grid and its row number may then belong
    // to another record.
    const qint64 target = model_.KeyAt(row);
    // Coming back to the record already in the fields must neither post nor overwrite it. Key 0 is
    // exempt, since it names no stored record.
    if (target == currentKey_ && currentKey_ != 0)
        return;
    if (!editing_) {
        ShowRow(row);
        return;
    }
    // The pending edit is posted first; the grid is then read again.
    if (Post())
        SelectRow(model_.RowOfKey(target));
}

void TfmInternalbook::ShowRow(int row) {
    const LocalCallbook::Row shown = model_.RowAt(row);
    // The flag covers the whole filling, and editing_ is cleared at its end, so a caller that
    // wants an edit pending must set it after ShowRow, as Insert does.
    showing_ = true;
    currentKey_ = shown.Key;
    currentMark_ = shown.Mark;
    DBEditCall.setText(shown.Call);
    DBEditName.setText(shown.Name);
    DBEditQTH.setText(shown.QTH);
    DBEditManager.setText(shown.Manager);
    DBEditGrid.setText(shown.Grid);
    DBEditState.setText(shown.State);
    DBMemoNote.setPlainText(shown.Note);
    DBCheckBoxChecked.setChecked(shown.Checked);
    showing_ = false;
    editing_ = false;
}

LocalCallbook::Row TfmInternalbook::RowFromFields() const {
    LocalCallbook::Row row;
    // Key and Mark have no entry field; they come from what ShowRow saved, so an update hands back
    // the record's own values.
    row.Key = currentKey_;
    row.Call = DBEditCall.text();
    row.Name = DBEditName.text();
    row.QTH = DBEditQTH.text();
    row.Manager = DBEditManager.text();
    row.Grid = DBEditGrid.text();
    row.State = DBEditState.text();
    row.Note = DBMemoNote.toPlainText();
    row.Mark = currentMark_;
    row.Checked = DBCheckBoxChecked.isChecked();
    return row;
}

void TfmInternalbook::Insert() {
    // If the pending edit cannot be written, it stays in the fields and no new record is begun.
    if (editing_ && !Post())
        return;
    ShowRow(-1);
    editing_ = true;
    DBEditCall.setFocus();
}

void TfmInternalbook::Edit() {
    // With no stored record and no pending edit, only the focus moves.
    if (currentKey_ != 0 || editing_)
        editing_ = true;
    DBEditName.setFocus();
}

// Returns true when nothing is pending or the write succeeded. On failure editing_ stays set and
// the fields keep their text, so the user can correct it and post again.
bool TfmInternalbook::Post() {
    if (!editing_)
        return true;
    const LocalCallbook::Row row = RowFromFields();
    qint64 key = row.Key;
    const bool written = Guarded([&] {
        // Key 0 means a new record: Insert returns its key, which Reload then uses to select it.
        if (key == 0)
            key = model_.Book().Insert(row);
        else
            model_.Book().Update(row);
    });
    if (!written)
        return false;
    // Cleared before Reload, whose row selection would otherwise find a pending edit and post it
    // again.
    editing_ = false;
    Reload(key);
    return true;
}

void TfmInternalbook::Cancel() {
    editing_ = false;
    const int row = model_.RowOfKey(currentKey_);
    // A key that is not in the grid, as with a new record, falls back to the row the grid still
    // has as current.
    ShowRow(row >= 0 ? row : DBGrid1.currentIndex().row());
}

void TfmInternalbook::Delete() {
    if (currentKey_ == 0 || !Confirm(QStringLiteral("Delete record?")))
        return;
    // The row is found before the removal, and the model keeps its old rows until Reload. Deleting
    // row 2 of rows 0 to 4 therefore selects the former row 3; deleting row 4 finds no key after
    // it and selects row 3 before it.
    const int row = model_.RowOfKey(currentKey_);
    const qint64 key = currentKey_;
    if (!Guarded([&] { model_.Book().Remove(key); }))
        return;
    editing_ = false;
    currentKey_ = 0;
    Reload(model_.KeyAt(row + 1) ? model_.KeyAt(row + 1) : model_.KeyAt(row - 1));
}

void TfmInternalbook::UpdateClick() {
    if (editing_ && !Post())
        return;
    QString error;
    // The error is kept and shown only after the grid is up to date again, which is why Guarded is
    // not used here.
    try {
        model_.Book().RemoveDuplicates();
    } catch (const DatabaseError& failure) {
        error = failure.Message();
    }
    // Whatever happened, the grid is read again and the search found again.
    Reload(0);
    FindCallsignChange();
    if (!error.isEmpty()) {
        qCWarning(lcLookup) << "Local call book duplicates:" << error;
        ShowError(error);
    }
}

void TfmInternalbook::Reload(qint64 keepKey) {
    if (!Guarded([this] { model_.Reload(); }))
        return;
    const int row = model_.RowOfKey(keepKey);
    // Forgetting the key makes the selection below load the fields afresh; otherwise
    // CurrentRowChanged would take the same key for an unchanged record. If the reading fails, the
    // method returns earlier and key and fields stay.
    currentKey_ = 0;
    if (row >= 0)
        SelectRow(row);
    else if (model_.rowCount() > 0)
        SelectRow(0);
    else
        ShowRow(-1);
}

// Esc and the window's close button also arrive here, through QDialog::reject.
void TfmInternalbook::done(int result) {
    // A pending edit is posted; one that cannot be written keeps the window open.
    if (editing_ && !Post())
        return;
    QDialog::done(result);
}
