#include "logbook/qsl/TfmManager.h"

#include "core/CallsignRules.h"
#include "core/ProgressJob.h"
#include "core/ProgressSink.h"
#include "logbook/qsl/QslManagerFiles.h"
#include "platform/CurrentExceptionText.h"
#include "platform/DataFolder.h"
#include "platform/ZipArchive.h"
#include "widgets/EntryFieldHelpers.h"
#include "widgets/OperatorDialogs.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

class QslManagerRowsModel final : public QAbstractTableModel {
public:
    explicit QslManagerRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

    void SetRows(QList<QslManagerList::Record> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const QList<QslManagerList::Record>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const QslManagerList::Entry& row = rows_.at(index.row()).Values;
        switch (index.column()) {
        case 0:
            return row.Call;
        case 1:
            return row.Manager;
        case 2:
            return row.Years;
        default:
            return row.Notes;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const titles[] = {"Call", "Manager", "Years", "Notes"};
        return section >= 0 && section < 4 ? QString::fromLatin1(titles[section]) : QVariant();
    }

private:
    QList<QslManagerList::Record> rows_;
};

TfmManager::TfmManager(QList<QslManagerLookup::Row> rows, const QString& call, QWidget* parent)
    : QDialog(parent), model_(new QslManagerRowsModel(this)) {
    QList<QslManagerList::Record> records;
    records.reserve(rows.size());
    for (const QslManagerLookup::Row& row : rows)
        records.append({-1, {row.Call, row.Manager, row.Years, row.Notes, QString()}});
    model_->SetRows(std::move(records));
    Build(call);
}

TfmManager::TfmManager(const SqlExecutor& db, ProgressSink& progress, bool& abortRequested,
                       OperatorDialogs& dialogs, const QString& call, QWidget* parent)
    : QDialog(parent), db_(&db), progress_(&progress), abortRequested_(&abortRequested), dialogs_(&dialogs),
      model_(new QslManagerRowsModel(this)) {
    Reported([this] { model_->SetRows(QslManagerList::Records(*db_)); });
    Build(call);
}

TfmManager::~TfmManager() = default;

void TfmManager::Build(const QString& call) {
    setObjectName(QStringLiteral("TfmManager"));
    setWindowTitle(QStringLiteral("QSL Manager"));
    Callsign = new QLineEdit(this);
    Callsign->setObjectName(QStringLiteral("Callsign"));
    ManagerGrid = new QTableView(this);
    ManagerGrid->setObjectName(QStringLiteral("ManagerGrid"));
    ManagerGrid->setModel(model_);
    ManagerGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ManagerGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ManagerGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ManagerGrid->verticalHeader()->hide();
    ManagerGrid->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    if (db_) {
        BuildTools();
        layout->addWidget(ToolBar);
    }
    layout->addWidget(Callsign);
    layout->addWidget(ManagerGrid, 1);
    if (EditManagerPanel)
        layout->addWidget(EditManagerPanel);
    layout->addWidget(buttons);
    resize(620, 480);

    connect(Callsign, &QLineEdit::textEdited, Callsign, [this] { FixRussianLayoutDxEdit(*Callsign); });
    connect(Callsign, &QLineEdit::textChanged, this, &TfmManager::CallsignChange);
    connect(ManagerGrid, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Callsign->setText(call.trimmed().toUpper());
    if (Callsign->text().isEmpty())
        Callsign->setText(QStringLiteral("CALLSIGN"));
    // The window opens for a search: typing goes to the call.
    Callsign->setFocus();
    Callsign->selectAll();
}

void TfmManager::BuildTools() {
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar1"));
    const auto tool = [this](QAction*& action, const char* name, const QString& text, const QString& hint,
                             void (TfmManager::*slot)()) {
        action = ToolBar->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        connect(action, &QAction::triggered, this, slot);
    };
    tool(AddManeger, "AddManeger", QStringLiteral("New"), QStringLiteral("New"), &TfmManager::AddManegerExecute);
    tool(EditManeger, "EditManeger", QStringLiteral("Edit"), QStringLiteral("Edit"),
         &TfmManager::EditManegerExecute);
    tool(ToolButton8, "ToolButton8", QStringLiteral("dBase"), QStringLiteral("Load the QSL manager list from a dBase file"),
         &TfmManager::ToolButton8Click);
    tool(ToolButton9, "ToolButton9", QStringLiteral("ManagerList.zip"),
         QStringLiteral("Load the QSL manager list from the file ManagerList.zip"), &TfmManager::ToolButton9Click);
    tool(DelManeger, "DelManeger", QStringLiteral("Delete"), QStringLiteral("Delete"),
         &TfmManager::DelManegerExecute);
    tool(ToolButton4, "ToolButton4", QStringLiteral("Delete all"), QStringLiteral("Delete all"),
         &TfmManager::ToolButton4Click);
    tool(ToolButton5, "ToolButton5", QStringLiteral("Update"), QStringLiteral("Update"),
         &TfmManager::ToolButton5Click);
    ManagerGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    ManagerGrid->addActions({AddManeger, EditManeger, DelManeger});

    EditManagerPanel = new QWidget(this);
    EditManagerPanel->setObjectName(QStringLiteral("EditManagerPanel"));
    auto* form = new QFormLayout(EditManagerPanel);
    const auto field = [this, form](const char* name, const QString& label, int width) {
        auto* edit = new QLineEdit(EditManagerPanel);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(width);
        form->addRow(label, edit);
        return edit;
    };
    EditCall = field("DBEditCall", QStringLiteral("Callsign"), 15);
    EditManager = field("DBEditManager", QStringLiteral("Manager"), 12);
    EditYears = field("DBEditYears", QStringLiteral("Year"), 30);
    EditNotes = new QPlainTextEdit(EditManagerPanel);
    EditNotes->setObjectName(QStringLiteral("DBMemoNotes"));
    EditNotes->setMaximumHeight(60);
    form->addRow(QStringLiteral("Note"), EditNotes);
    EditAuthor = field("DBEditAuthor", QStringLiteral("Author"), 12);
    auto* row = new QHBoxLayout;
    EditOk = new QPushButton(QStringLiteral("OK"), EditManagerPanel);
    EditOk->setObjectName(QStringLiteral("EditOk"));
    EditCancel = new QPushButton(QStringLiteral("Cancel"), EditManagerPanel);
    EditCancel->setObjectName(QStringLiteral("EditCancel"));
    for (QPushButton* button : {EditOk, EditCancel}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    form->addRow(row);
    connect(EditCall, &QLineEdit::textEdited, EditCall, [this] {
        EditCall->setText(EditCall->text().toUpper());
    });
    connect(EditManager, &QLineEdit::textEdited, EditManager, [this] {
        EditManager->setText(EditManager->text().toUpper());
    });
    connect(EditOk, &QPushButton::clicked, this, &TfmManager::PostEdit);
    connect(EditCancel, &QPushButton::clicked, this, [this] { _Edit(false); });
    _Edit(false);

    ChooseFile = [this](const QString& filter) {
        return QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    };
}

int TfmManager::FirstRowStartingWith(const QString& text) const {
    if (text.isEmpty())
        return -1;
    const QList<QslManagerList::Record>& rows = model_->Rows();
    const auto first = std::lower_bound(rows.begin(), rows.end(), text,
                                        [](const QslManagerList::Record& row, const QString& wanted) {
                                            return row.Values.Call.compare(wanted, Qt::CaseInsensitive) < 0;
                                        });
    if (first == rows.end() || !first->Values.Call.startsWith(text, Qt::CaseInsensitive))
        return -1;
    return int(first - rows.begin());
}

void TfmManager::CallsignChange(const QString& text) {
    const QString call = text.trimmed().left(QslManagerLookup::CallWidth);
    int row = FirstRowStartingWith(call);
    if (row < 0) {
        QString home = call;
        ExtractBaseCallsign(home);
        row = FirstRowStartingWith(home);
    }
    if (row >= 0)
        ManagerGrid->setCurrentIndex(model_->index(row, 0));
}

int TfmManager::CurrentRow() const {
    const QModelIndex current = ManagerGrid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString TfmManager::ChosenManager() const {
    const int row = CurrentRow();
    return row >= 0 ? model_->Rows().at(row).Values.Manager : QString();
}

void TfmManager::Reported(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        if (dialogs_)
            dialogs_->ShowError(CurrentExceptionText());
    }
}

void TfmManager::Reload(qint64 key) {
    Reported([this] { model_->SetRows(QslManagerList::Records(*db_)); });
    const QList<QslManagerList::Record>& rows = model_->Rows();
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).Key == key) {
            ManagerGrid->setCurrentIndex(model_->index(row, 0));
            return;
        }
    }
    CallsignChange(Callsign->text());
}

void TfmManager::_Edit(bool editing) {
    EditManagerPanel->setEnabled(editing);
    ToolBar->setEnabled(!editing);
    ManagerGrid->setEnabled(!editing);
    if (editing)
        EditCall->setFocus();
}

void TfmManager::AddManegerExecute() {
    editedKey_ = -1;
    for (QLineEdit* edit : {EditCall, EditManager, EditYears, EditAuthor})
        edit->clear();
    EditNotes->clear();
    _Edit(true);
}

void TfmManager::EditManegerExecute() {
    const int row = CurrentRow();
    if (row < 0)
        return;
    const QslManagerList::Record& record = model_->Rows().at(row);
    editedKey_ = record.Key;
    EditCall->setText(record.Values.Call);
    EditManager->setText(record.Values.Manager);
    EditYears->setText(record.Values.Years);
    EditNotes->setPlainText(record.Values.Notes);
    EditAuthor->setText(record.Values.Author);
    _Edit(true);
}

void TfmManager::PostEdit() {
    const QslManagerList::Entry entry{EditCall->text(), EditManager->text(), EditYears->text(),
                                      EditNotes->toPlainText(), EditAuthor->text()};
    qint64 key = editedKey_;
    try {
        if (key < 0)
            key = QslManagerList::Add(*db_, entry);
        else
            QslManagerList::Update(*db_, key, entry);
    } catch (...) {
        dialogs_->ShowError(CurrentExceptionText());
        return; // the panel keeps what was typed
    }
    _Edit(false);
    Reload(key);
}

void TfmManager::DelManegerExecute() {
    const int row = CurrentRow();
    if (row < 0 || !dialogs_->Confirm(QStringLiteral("Delete record?")))
        return;
    const qint64 key = model_->Rows().at(row).Key;
    const qint64 next = row + 1 < model_->rowCount() ? model_->Rows().at(row + 1).Key : -1;
    Reported([this, key] { QslManagerList::Delete(*db_, key); });
    Reload(next);
}

void TfmManager::ToolButton4Click() {
    if (!dialogs_->Confirm(QStringLiteral("Delete all ?")))
        return;
    Reported([this] { QslManagerList::DeleteAll(*db_); });
    Reload();
}

void TfmManager::RemoveDuplicateManagers() {
    const int row = CurrentRow();
    const qint64 key = row >= 0 ? model_->Rows().at(row).Key : -1;
    Reported([this] { QslManagerList::RemoveDuplicateManagers(*db_); });
    Reload(key);
}

void TfmManager::RunImport(int job, const std::function<qsizetype()>& work) {
    qsizetype loaded = -1;
    const auto routine = [this, &work, &loaded] { Reported([&] { loaded = work(); }); };
    if (!progress_->RunRoutineAsJob(job, routine))
        routine();
    Reload();
    if (loaded >= 0)
        dialogs_->ShowMessage(QStringLiteral("%1 rows were loaded; the QSL manager list now holds %2 rows.")
                                  .arg(loaded)
                                  .arg(model_->rowCount()));
}

void TfmManager::ToolButton8Click() {
    const QString path = ChooseFile ? ChooseFile(QStringLiteral("dbf (*.dbf)")) : QString();
    if (!path.isEmpty())
        ImportManagersDbf(path);
}

void TfmManager::ImportManagersDbf(const QString& path) {
    RunImport(ProgressJob::ImportManagersDbf, [this, path] {
        QslManagerFiles files(*db_, *progress_, *abortRequested_);
        files.ImportDbf(path);
        return files.LastLoaded();
    });
}

void TfmManager::LoadManagerListZip() {
    const QString path = ChooseFile ? ChooseFile(QStringLiteral("ManagerList.zip (ManagerList.zip)")) : QString();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QString error;
    QStringList written;
    if (!ZipArchive::Extract(path, DataFolder::Resolve(QStringLiteral("db")), {QslManagerFiles::XmlName}, &written,
                             &error)) {
        dialogs_->ShowError(error);
        return;
    }
    // An archive without the list leaves the table as it is.
    if (!written.isEmpty())
        ImportManagerListXml();
}

void TfmManager::ImportManagerListXml() {
    RunImport(ProgressJob::ImportManagerList, [this] {
        QslManagerFiles files(*db_, *progress_, *abortRequested_);
        files.ImportXml(DataFolder::Resolve(QStringLiteral("db/") + QslManagerFiles::XmlName));
        return files.LastLoaded();
    });
}
