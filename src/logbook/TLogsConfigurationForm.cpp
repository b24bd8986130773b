#include "logbook/TLogsConfigurationForm.h"

#include "data/TAdm.h"
#include "data/sql/DatabaseError.h"
#include "logbook/LogDetailsFields.h"
#include "logbook/LogListModel.h"
#include "logbook/LogServicesFields.h"
#include "widgets/FormTranslator.h"
#include "widgets/TDBrBitBtn.h"
#include "widgets/TDataSetLink.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The chosen log as the record set of the Apply and Undo buttons: in edit
// state while a change is pending.
class LogConfigLink final : public TDataSetLink {
public:
    explicit LogConfigLink(TLogsConfigurationForm& form) : TDataSetLink(&form), form_(form) {}

    State DataSetState() const override {
        return !form_.CurrentRow() ? State::Inactive : form_.IsEditing() ? State::Edit : State::Browse;
    }
    bool IsEmpty() const override { return !form_.CurrentRow(); }
    bool IsFirst() const override { return true; }
    bool IsLast() const override { return true; }
    bool CanModify(const QString&) const override { return true; }
    bool FieldIsNull(const QString&) const override { return false; }
    // The form shows why a change cannot be stored.
    bool Post() override { return form_.ApplyClick(); }
    bool Cancel() override {
        form_.UndoClick();
        return true;
    }

private:
    TLogsConfigurationForm& form_;
};

} // namespace

TLogsConfigurationForm::TLogsConfigurationForm(const SqlExecutor& logs, QWidget* parent)
    : QDialog(parent), list_(logs), model_(new LogListModel(this)) {
    setObjectName(QStringLiteral("TLogsConfigurationForm"));
    setWindowTitle(QStringLiteral("Logs configuration"));

    RxDBGrid1 = new QTableView(this);
    RxDBGrid1->setObjectName(QStringLiteral("RxDBGrid1"));
    RxDBGrid1->setModel(model_);
    RxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    RxDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    RxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RxDBGrid1->verticalHeader()->hide();
    RxDBGrid1->setColumnWidth(LogListModel::LogNameColumn, 130);
    RxDBGrid1->setColumnWidth(LogListModel::LogSetColumn, 60);
    RxDBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    De1 = new QAction(QStringLiteral("&Delete log"), this);
    De1->setObjectName(QStringLiteral("De1"));
    De1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Del")));
    De1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    RxDBGrid1->addAction(De1);

    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    Operator = new LogDetailsFields(LogDetailsFields::Use::Configuration, RzPageControl1);
    Services = new LogServicesFields(RzPageControl1);
    RzPageControl1->addTab(Operator, QStringLiteral("Operator"));
    RzPageControl1->addTab(Services, QStringLiteral("Services"));

    ProblemHint = LogDetailsFields::NewProblemLabel("ProblemHint", this);

    auto* buttons = new QDialogButtonBox(this);
    CloseButton = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    link_ = new LogConfigLink(*this);
    ApplyButton = new TDBrBitBtn(this);
    ApplyButton->setText(QStringLiteral("Apply"));
    ApplyButton->SetKindAction(TrDBAction::tbaPost);
    ApplyButton->SetDataSource(link_);
    buttons->addButton(ApplyButton, QDialogButtonBox::ApplyRole);
    UndoButton = new TDBrBitBtn(this);
    UndoButton->setText(QStringLiteral("Undo"));
    UndoButton->SetKindAction(TrDBAction::tbaCancel);
    UndoButton->SetDataSource(link_);
    buttons->addButton(UndoButton, QDialogButtonBox::ResetRole);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    UndoButton->setObjectName(QStringLiteral("UndoButton"));
    ApplyButton->setDefault(true);

    auto* sides = new QHBoxLayout;
    sides->addWidget(RxDBGrid1, 1);
    sides->addWidget(RzPageControl1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addWidget(ProblemHint);
    layout->addWidget(buttons);

    connect(CloseButton, &QPushButton::clicked, this, &TLogsConfigurationForm::ExitFormExecute);
    connect(De1, &QAction::triggered, this, &TLogsConfigurationForm::De1Click);
    connect(Operator, &LogDetailsFields::Edited, this, [this] { SetEditing(true); });
    connect(Services, &LogServicesFields::Edited, this, [this] { SetEditing(true); });
    connect(Operator->SpeedButton1, &QToolButton::clicked, this, &TLogsConfigurationForm::SpeedButton2Click);
    connect(Operator, &LogDetailsFields::LogSetFileChanged, this, &TLogsConfigurationForm::LogSetFileChanged);
    connect(RxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { RowChosen(current.row()); });

    ConfirmDelete = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
    };

    RzPageControl1->setCurrentIndex(0);
    QString error;
    if (!Operator->ReloadLogSets(QString(), &error))
        ShowProblem(error);
    ReadRows(0, 0);
    storage_.RestoreGeometry(*this);
    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
}

void TLogsConfigurationForm::ReadRows(qint64 keepIndex, int fallbackRow) {
    model_->SetRows(list_.All());
    int row = model_->FindIndex(keepIndex);
    if (row < 0)
        row = qMin(fallbackRow, model_->rowCount() - 1);
    row_ = -1;
    ShowRow(row);
}

void TLogsConfigurationForm::ShowRow(int row) {
    row_ = row;
    const bool any = row >= 0;
    Operator->setEnabled(any);
    Services->setEnabled(any);
    De1->setEnabled(any);
    const LogConfig shown = any ? model_->Row(row) : LogConfig();
    Operator->Fill(shown);
    Services->Fill(shown);
    SetEditing(false);
    if (any && RxDBGrid1->currentIndex().row() != row)
        RxDBGrid1->setCurrentIndex(model_->index(row, LogListModel::LogNameColumn));
}

void TLogsConfigurationForm::SetEditing(bool editing) {
    editing_ = editing && row_ >= 0;
    if (link_)
        emit link_->Changed();
}

void TLogsConfigurationForm::ShowProblem(const QString& text) {
    ProblemHint->setText(text);
    ProblemHint->setVisible(!text.isEmpty());
}

void TLogsConfigurationForm::RowChosen(int row) {
    if (row == row_ || row < 0)
        return;
    // Moving to another log stores the change made to this one; when it
    // cannot be stored the cursor stays with it.
    if (editing_ && !ApplyClick()) {
        RxDBGrid1->setCurrentIndex(model_->index(row_, LogListModel::LogNameColumn));
        return;
    }
    ShowRow(row);
}

bool TLogsConfigurationForm::PositionOn(const QString& logName) {
    const int row = model_->FindName(logName);
    if (row < 0)
        return false;
    RowChosen(row);
    return row_ == row;
}

std::optional<LogConfig> TLogsConfigurationForm::CurrentRow() const {
    if (row_ < 0)
        return std::nullopt;
    return model_->Row(row_);
}

bool TLogsConfigurationForm::ApplyClick() {
    if (!editing_)
        return true;
    if (const std::optional<LogDetailsFields::Problem> problem = Operator->Check()) {
        ShowProblem(problem->Message);
        RzPageControl1->setCurrentWidget(Operator);
        problem->Field->setFocus();
        return false;
    }
    LogConfig config = model_->Row(row_);
    Operator->WriteTo(config);
    Services->WriteTo(config);
    try {
        list_.Update(config);
    } catch (const DatabaseError& error) {
        ShowProblem(error.Message());
        return false;
    }
    ShowProblem(QString());
    model_->SetRow(row_, config);
    ShowRow(row_);
    return true;
}

void TLogsConfigurationForm::UndoClick() {
    ShowProblem(QString());
    ShowRow(row_);
}

void TLogsConfigurationForm::De1Click() {
    if (row_ < 0 || !ApplyClick())
        return;
    const LogConfig doomed = model_->Row(row_);
    if (!ConfirmDelete(
            QStringLiteral("Delete log \"%1\"? Its contacts stay in the database file.").arg(doomed.LogName)))
        return;
    try {
        list_.Remove(doomed.Index);
    } catch (const DatabaseError& error) {
        ShowProblem(error.Message());
        return;
    }
    ReadRows(0, row_);
}

void TLogsConfigurationForm::SpeedButton2Click() {
    if (!ApplyClick())
        return;
    QString error;
    if (!Operator->EditLogSets(&error))
        ShowProblem(error);
}

void TLogsConfigurationForm::LogSetFileChanged() {
    const QString kept = Operator->cbSet->currentText();
    QString error;
    const bool read = Operator->ReloadLogSets(kept, &error);
    ShowProblem(read ? QString() : error);
    if (Operator->cbSet->currentText() != kept)
        SetEditing(true);
}

void TLogsConfigurationForm::ExitFormExecute() {
    if (editing_) {
        UndoClick();
        return;
    }
    QDialog::reject();
}

void TLogsConfigurationForm::reject() {
    ExitFormExecute();
}

void TLogsConfigurationForm::done(int result) {
    storage_.SaveGeometry(*this);
    QDialog::done(result);
}
