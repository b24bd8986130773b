#include "logbook/qsl/TfmQSLEdit.h"

#include "core/CallsignRules.h"
#include "data/TAdm.h"
#include "data/log/QslManagerLookup.h"
#include "data/sql/DatabaseError.h"
#include "logbook/qsl/QslPrintQueueFolder.h"
#include "logbook/qsl/TfmManager.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"
#include "widgets/OperatorDialogs.h"

#include <QCloseEvent>
#include <QDataWidgetMapper>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPushButton* NamedButton(const char* name, const QString& caption, QWidget* owner) {
    auto* button = new QPushButton(caption, owner);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLineEdit* NamedEdit(const char* name, QWidget* owner) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

TfmQSLEdit::TfmQSLEdit(const QString& folder, OperatorDialogs& dialogs, FormStorage& storage, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(folder), dialogs_(dialogs), storage_(storage) {
    setObjectName(QStringLiteral("TfmQSLEdit"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QDir::toNativeSeparators(folder));
    FileListBox = new QListWidget(this);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(&model_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const char* hidden : {"Operator", "Name", "QTH", "State", "Country", "IOTA"})
        DBGrid1->setColumnHidden(QslQueueFileModel::Column(QString::fromLatin1(hidden)), true);

    eQSLinfo = NamedEdit("eQSLinfo", this);
    eQSLManager = NamedEdit("eQSLManager", this);
    eNotes = NamedEdit("eNotes", this);
    btQSLinfoAll = NamedButton("btQSLinfoAll", QStringLiteral("To all"), this);
    btQSLManagerAll = NamedButton("btQSLManagerAll", QStringLiteral("To all"), this);
    btManagerLookup = NamedButton("btManagerLookup", QStringLiteral("From the manager list"), this);
    btNotesAll = NamedButton("btNotesAll", QStringLiteral("To all"), this);
    btSave = NamedButton("btSave", QStringLiteral("Save to file"), this);
    btClose = NamedButton("btClose", QStringLiteral("&Close"), this);
    btSave->setEnabled(false);

    mapper_ = new QDataWidgetMapper(this);
    mapper_->setModel(&model_);
    mapper_->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
    mapper_->addMapping(eQSLinfo, QslQueueFileModel::Column(QStringLiteral("QSLinfo")));
    mapper_->addMapping(eQSLManager, QslQueueFileModel::Column(QStringLiteral("QSLManager")));
    mapper_->addMapping(eNotes, QslQueueFileModel::Column(QStringLiteral("Notes")));
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, mapper_,
            [this](const QModelIndex& current) { mapper_->setCurrentIndex(current.row()); });
    // Any edit of the loaded rows may be saved.
    connect(&model_, &QAbstractItemModel::dataChanged, this, [this] { btSave->setEnabled(true); });

    connect(FileListBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { LoadFile(item->text()); });
    connect(btQSLinfoAll, &QPushButton::clicked, this, [this] { ApplyToAll(QStringLiteral("QSLinfo")); });
    connect(btQSLManagerAll, &QPushButton::clicked, this, [this] { ApplyToAll(QStringLiteral("QSLManager")); });
    connect(btNotesAll, &QPushButton::clicked, this, [this] { ApplyToAll(QStringLiteral("Notes")); });
    connect(btManagerLookup, &QPushButton::clicked, this, &TfmQSLEdit::ManagerLookupClick);
    connect(btSave, &QPushButton::clicked, this, &TfmQSLEdit::btSaveClick);
    connect(btClose, &QPushButton::clicked, this, &QWidget::close);

    auto* fields = new QGridLayout;
    const auto addRow = [&](int row, const QString& caption, QLineEdit* edit, QPushButton* all) {
        fields->addWidget(new QLabel(caption, this), row, 0);
        fields->addWidget(edit, row, 1);
        fields->addWidget(all, row, 2);
    };
    addRow(0, QStringLiteral("QSL info"), eQSLinfo, btQSLinfoAll);
    addRow(1, QStringLiteral("QSLManager"), eQSLManager, btQSLManagerAll);
    fields->addWidget(btManagerLookup, 1, 3);
    addRow(2, QStringLiteral("Notes"), eNotes, btNotesAll);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btSave);
    buttons->addWidget(btClose);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(DBGrid1, 1);
    rightLayout->addLayout(fields);
    rightLayout->addLayout(buttons);
    auto* split = new QSplitter(this);
    split->addWidget(FileListBox);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 700});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
    resize(900, 500);

    if (parent) {
        // The main window's colours.
        setPalette(parent->palette());
    }
    storage_.RestoreGeometry(*this);
    const QByteArray header =
        storage_.ReadValue(objectName(), QStringLiteral("QSLGrid"), QByteArray()).toByteArray();
    if (!header.isEmpty())
        DBGrid1->horizontalHeader()->restoreState(header);
    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
    RefreshFiles();
}

TfmQSLEdit::~TfmQSLEdit() = default;

void TfmQSLEdit::showEvent(QShowEvent* event) {
    // The manager table lives in the databases, open while a log is.
    btManagerLookup->setVisible(Adm() && !Adm()->CurrentLog.LogFileName.trimmed().isEmpty());
    QWidget::showEvent(event);
}

void TfmQSLEdit::closeEvent(QCloseEvent* event) {
    storage_.SaveGeometry(*this);
    storage_.SaveValue(objectName(), QStringLiteral("QSLGrid"), DBGrid1->horizontalHeader()->saveState());
    QWidget::closeEvent(event);
}

QString TfmQSLEdit::PathOf(const QString& name) const {
    return QslPrintQueueFolder(folder_).FilePath(name);
}

int TfmQSLEdit::CurrentRow() const {
    return DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : mapper_->currentIndex();
}

void TfmQSLEdit::RefreshFiles() {
    FileListBox->clear();
    FileListBox->addItems(QslPrintQueueFolder(folder_).Files());
}

void TfmQSLEdit::LoadFile(const QString& name) {
    setWindowTitle(QStringLiteral("Load: ") + name);
    btSave->setEnabled(false);
    file_ = name;
    QStringList lines;
    QString error;
    if (!QslPrintQueueFolder::ReadLines(PathOf(name), lines, &error))
        dialogs_.ShowError(error);
    model_.Load(lines);
    btSave->setEnabled(false);
    if (model_.rowCount() > 0)
        DBGrid1->setCurrentIndex(model_.index(0, QslQueueFileModel::Column(QStringLiteral("CallSign"))));
    mapper_->setCurrentIndex(model_.rowCount() > 0 ? 0 : -1);
}

void TfmQSLEdit::ApplyToAll(const QString& field) {
    mapper_->submit();
    model_.ApplyToAll(QslQueueFileModel::Column(field), CurrentRow());
    btSave->setEnabled(true);
}

void TfmQSLEdit::ManagerLookupClick() {
    TAdm* adm = Adm();
    const int row = CurrentRow();
    if (!adm || row < 0)
        return;
    mapper_->submit();
    const int managerColumn = QslQueueFileModel::Column(QStringLiteral("QSLManager"));
    const QString call =
        model_.index(row, QslQueueFileModel::Column(QStringLiteral("CallSign"))).data().toString().trimmed();
    try {
        std::optional<QString> manager = QslManagerLookup::FindManager(adm->WorkConnection(), call);
        QString home = call;
        if (!manager && ExtractBaseCallsign(home))
            manager = QslManagerLookup::FindManager(adm->WorkConnection(), home);
        if (manager) {
            TfmManager list(QslManagerLookup::Rows(adm->WorkConnection()), call, this);
            if (dialogs_.ExecModal(list) == QDialog::Accepted) {
                model_.setData(model_.index(row, managerColumn), list.ChosenManager());
                btSave->setEnabled(true);
            }
        }
    } catch (const DatabaseError& error) {
        dialogs_.ShowError(error.Message());
        return;
    }
    model_.ApplyToAll(managerColumn, row);
    mapper_->setCurrentIndex(row);
}

void TfmQSLEdit::btSaveClick() {
    mapper_->submit();
    if (file_.isEmpty())
        return;
    setWindowTitle(QStringLiteral("Save: ") + file_);
    const QString path = PathOf(file_);
    // A file the label program took away meanwhile is not made again.
    if (model_.rowCount() > 0 && QFileInfo::exists(path)) {
        QString error;
        if (!QslPrintQueueFolder::WriteLines(path, model_.Lines(), &error)) {
            dialogs_.ShowError(error);
            return;
        }
    }
    LoadFile(file_);
}
