#include "awards/TfmAdwardsReport.h"

#include "awards/AwardsLogging.h"
#include "data/sql/DatabaseError.h"
#include "platform/IniDocument.h"
#include "widgets/FormStorage.h"
#include "widgets/XlsxTableWriter.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kReportWindow = QStringLiteral("TfmAdwardsReport");

QString Flags(const QListWidget& list) {
    QString flags;
    for (int i = 0; i < list.count(); ++i)
        flags += list.item(i)->checkState() == Qt::Checked ? QLatin1Char('Y') : QLatin1Char('N');
    return flags;
}

void FillChecks(QListWidget& list, const QStringList& texts, const QString& flags) {
    list.clear();
    for (int i = 0; i < texts.size(); ++i) {
        auto* item = new QListWidgetItem(texts[i], &list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(AwardDefinition::Selected(flags, i) ? Qt::Checked : Qt::Unchecked);
    }
}

// The contacts that could serve a value, to pick the submitted one from.
std::optional<int> RunContactDialog(QWidget* parent, const QString& caption, const QList<SubmissionQso>& candidates) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("fmEditAdwardsReport"));
    dialog.setWindowTitle(caption);
    auto* grid = new QTableWidget(int(candidates.size()), 9, &dialog);
    grid->setObjectName(QStringLiteral("DBGrid2"));
    grid->setHorizontalHeaderLabels({"CallSign", "QSLRec", "QSLReceQSLcc", "LoTWRec", "QSODate", "QSOTime", "QSOBand",
                                     "QSOMode", "sName"});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int i = 0; i < candidates.size(); ++i) {
        const SubmissionQso& q = candidates[i];
        const QStringList cells{q.CallSign, q.QSLRec ? "Yes" : "", q.QSLReceQSLcc ? "Yes" : "", q.LoTWRec ? "Yes" : "",
                                q.QSODate.toString(Qt::ISODate), q.QSOTime, q.QSOBand, q.QSOMode, q.LogName};
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    if (!candidates.isEmpty())
        grid->selectRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    buttons->addButton(QStringLiteral("Change Awards submission"), QDialogButtonBox::AcceptRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(grid, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(grid);
    layout->addWidget(buttons);
    dialog.resize(727, 268);
    if (dialog.exec() != QDialog::Accepted || grid->currentRow() < 0)
        return std::nullopt;
    return grid->currentRow();
}

} // namespace

TfmAdwardsReport::TfmAdwardsReport(const SqlExecutor& logs, FormStorage& storage, Setup setup, QWidget* parent)
    : QWidget(parent, Qt::Window), Refresh(QStringLiteral("Refresh"), this), Delete(QStringLiteral("Delete"), this),
      Change(QStringLiteral("Change"), this), SaveOneRecord(QStringLiteral("Save one Record"), this),
      UndoSaveOneRecord(QStringLiteral("Undo Save one Record"), this),
      SaveAll(QStringLiteral("Save Awards submission all"), this),
      UndoSaveAll(QStringLiteral("Undo Save Awards submission All"), this),
      ExportToSpreadsheet(QStringLiteral("Export to a spreadsheet"), this), logs_(logs), storage_(storage),
      setup_(std::move(setup)), model_(this) {
    setObjectName(QStringLiteral("fmAdwardsReport"));
    setWindowTitle(QStringLiteral("Awards Submissiont"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* files = new QHBoxLayout;
    const QStringList choices{QStringLiteral("Awards.ini"), QStringLiteral("AwardsEx.ini"), QStringLiteral("Other file")};
    for (int i = 0; i < choices.size(); ++i) {
        auto* button = new QRadioButton(choices[i], this);
        rgFileName.addButton(button, i);
        files->addWidget(button);
    }
    auto* loadOther = new QPushButton(QStringLiteral("..."), this);
    loadOther->setObjectName(QStringLiteral("Loadotherfile"));
    loadOther->setToolTip(QStringLiteral("Load other file"));
    auto* editFile = new QPushButton(QStringLiteral("Edit"), this);
    editFile->setObjectName(QStringLiteral("EditAwardsFile"));
    auto* seeText = new QPushButton(QStringLiteral(".txt"), this);
    seeText->setObjectName(QStringLiteral("SeeTxtfile"));
    for (QPushButton* button : {loadOther, editFile, seeText}) {
        button->setEnabled(false);
        files->addWidget(button);
    }
    files->addWidget(new QLabel(QStringLiteral("Award name"), this));
    AwdCombo.setObjectName(QStringLiteral("AwdCombo"));
    AwdCombo.setMaxVisibleItems(20);
    AwdCombo.setMinimumWidth(240);
    files->addWidget(&AwdCombo, 1);
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), this);
    files->addWidget(refresh);
    StaticText.setObjectName(QStringLiteral("StaticText"));
    StaticText.setAutoFillBackground(true);

    clbBands.setObjectName(QStringLiteral("clbBands"));
    clbModes.setObjectName(QStringLiteral("clbModes"));
    cbFininlog.setObjectName(QStringLiteral("cbFininlog"));
    FillChecks(clbBands, setup_.Bands, QString());
    FillChecks(clbModes, setup_.Modes, QString());
    for (const SubmissionLog& log : setup_.Logs) {
        auto* item = new QListWidgetItem(QStringLiteral("%1,%2,%3").arg(log.Name, log.Table).arg(log.Index), &cbFininlog);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(log.Ticked ? Qt::Checked : Qt::Unchecked);
    }
    DBGrid1.setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1.setModel(&model_);
    DBGrid1.setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1.verticalHeader()->hide();
    DBGrid1.setContextMenuPolicy(Qt::CustomContextMenu);

    auto* lists = new QVBoxLayout;
    lists->addWidget(&clbBands);
    lists->addWidget(&clbModes);
    lists->addWidget(&cbFininlog);
    auto* body = new QHBoxLayout;
    body->addWidget(&DBGrid1, 1);
    body->addLayout(lists);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addWidget(&StaticText);
    layout->addLayout(body, 1);

    connect(&rgFileName, &QButtonGroup::idClicked, this, [this, loadOther, editFile, seeText](int choice) {
        for (QPushButton* button : {loadOther, editFile, seeText})
            button->setEnabled(choice == 2);
        storage_.SaveValue(kReportWindow, QStringLiteral("rgFileName_ItemIndex"), choice);
        ChooseFile(choice);
    });
    AskOtherFile = [this](const QString& current) {
        return QFileDialog::getOpenFileName(this, QString(), current, QStringLiteral("*.awd"));
    };
    AskSpreadsheetFile = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QString(), proposed, QStringLiteral("*.xlsx"));
    };
    Confirm = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    ShowMessage = [this](const QString& message) { QMessageBox::warning(this, windowTitle(), message); };
    if (!setup_.RunJob)
        setup_.RunJob = [](const std::function<void()>& routine) { routine(); };
    PickContact = [this](const QString& caption, const QList<SubmissionQso>& candidates) {
        return RunContactDialog(this, caption, candidates);
    };
    connect(loadOther, &QPushButton::clicked, this, [this] {
        AwdCombo.clear();
        const QString file =
            AskOtherFile(storage_.ReadValue(kReportWindow, QStringLiteral("AwardsfileName"), QString()).toString());
        if (file.isEmpty())
            return;
        storage_.SaveValue(kReportWindow, QStringLiteral("AwardsfileName"), file);
        LoadAwardsFile(file);
    });
    connect(editFile, &QPushButton::clicked, this, [this] {
        AwdCombo.clear();
        QDesktopServices::openUrl(QUrl::fromLocalFile(
            storage_.ReadValue(kReportWindow, QStringLiteral("AwardsfileName"), QString()).toString()));
    });
    connect(seeText, &QPushButton::clicked, this, [this] {
        const QFileInfo file(storage_.ReadValue(kReportWindow, QStringLiteral("AwardsfileName"), QString()).toString());
        QDesktopServices::openUrl(QUrl::fromLocalFile(file.path() + QLatin1Char('/') + file.completeBaseName() +
                                                      QStringLiteral(".txt")));
    });
    connect(&AwdCombo, &QComboBox::currentTextChanged, this, [this] {
        if (!filling_)
            BuildReport();
    });
    connect(refresh, &QPushButton::clicked, &Refresh, &QAction::trigger);
    connect(&Refresh, &QAction::triggered, this, [this] {
        const int nr = FocusedRow();
        BuildReport();
        SelectRow(nr);
    });
    connect(&clbBands, &QListWidget::itemChanged, this, [this] { StoreFlags(QStringLiteral("bands"), clbBands); });
    connect(&clbModes, &QListWidget::itemChanged, this, [this] { StoreFlags(QStringLiteral("Modes"), clbModes); });
    connect(&DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& index) {
        const SubmissionRow& row = model_.Rows().value(index.row());
        if (row.Qso && setup_.LocateLog)
            setup_.LocateLog(*row.Qso);
    });
    connect(&DBGrid1, &QTableView::doubleClicked, &Change, &QAction::trigger);
    connect(&Delete, &QAction::triggered, this, &TfmAdwardsReport::DeleteExecute);
    connect(&Change, &QAction::triggered, this, &TfmAdwardsReport::ChangeExecute);
    connect(&SaveOneRecord, &QAction::triggered, this, &TfmAdwardsReport::SaveOneRecordExecute);
    connect(&UndoSaveOneRecord, &QAction::triggered, this, &TfmAdwardsReport::UndoSaveOneRecordExecute);
    connect(&SaveAll, &QAction::triggered, this, &TfmAdwardsReport::SaveAllExecute);
    connect(&UndoSaveAll, &QAction::triggered, this, &TfmAdwardsReport::UndoSaveAllExecute);
    connect(&ExportToSpreadsheet, &QAction::triggered, this, &TfmAdwardsReport::ExportExecute);
    connect(&DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateMenu();
        QMenu menu(this);
        menu.addActions({&Delete, &Change, &SaveOneRecord, &UndoSaveOneRecord, &SaveAll, &UndoSaveAll});
        menu.addSeparator();
        menu.addActions({&Refresh, &ExportToSpreadsheet});
        menu.exec(DBGrid1.viewport()->mapToGlobal(at));
    });

    resize(1007, 711);
    storage_.RestoreGeometry(*this);
    const int choice = storage_.ReadValue(kReportWindow, QStringLiteral("rgFileName_ItemIndex"), -1).toInt();
    if (QAbstractButton* button = rgFileName.button(choice)) {
        button->setChecked(true);
        emit rgFileName.idClicked(choice);
        const int award = AwdCombo.findText(storage_.ReadValue(kReportWindow, QStringLiteral("AwdCombo_Text"), QString()).toString());
        if (award >= 0)
            AwdCombo.setCurrentIndex(award);
    }
}

TfmAdwardsReport::~TfmAdwardsReport() = default;

void TfmAdwardsReport::closeEvent(QCloseEvent* event) {
    // Saved on closing: a window still open when the program ends outlives the settings store.
    storage_.SaveGeometry(*this);
    storage_.SaveValue(kReportWindow, QStringLiteral("AwdCombo_Text"), AwdCombo.currentText());
    QWidget::closeEvent(event);
}

void TfmAdwardsReport::ChooseFile(int choice) {
    AwdCombo.clear();
    if (choice == 0)
        LoadAwardsFile(setup_.ProgramDir + QStringLiteral("awards.ini"));
    else if (choice == 1)
        LoadAwardsFile(setup_.ProgramDir + QStringLiteral("awardsEx.ini"));
}

void TfmAdwardsReport::LoadAwardsFile(const QString& fileName) {
    fileName_ = fileName;
    const bool exists = QFileInfo::exists(fileName);
    StaticText.setText((exists ? QStringLiteral("Load file:") : QStringLiteral("File not found:")) + fileName);
    StaticText.setStyleSheet(exists ? QStringLiteral("font-weight: bold; color: yellow; background: blue;")
                                    : QStringLiteral("font-weight: bold; color: yellow; background: red;"));
    QStringList sections = IniDocument::Load(fileName).Sections();
    sections.sort(Qt::CaseInsensitive);
    filling_ = true;
    AwdCombo.clear();
    AwdCombo.addItems(sections);
    AwdCombo.setCurrentIndex(-1);
    filling_ = false;
    model_.SetRows({});
}

AwardDefinition TfmAdwardsReport::CurrentAward() const {
    return AwardDefinition::Read(IniDocument::Load(fileName_), AwdCombo.currentText());
}

QList<SubmissionLog> TfmAdwardsReport::Logs() const {
    QList<SubmissionLog> logs = setup_.Logs;
    for (int i = 0; i < logs.size() && i < cbFininlog.count(); ++i)
        logs[i].Ticked = cbFininlog.item(i)->checkState() == Qt::Checked;
    return logs;
}

void TfmAdwardsReport::BuildReport() {
    if (AwdCombo.currentText().isEmpty()) {
        model_.SetRows({});
        return;
    }
    const AwardDefinition award = CurrentAward();
    setWindowTitle(award.Name);
    const QSignalBlocker quietBands(&clbBands);
    const QSignalBlocker quietModes(&clbModes);
    FillChecks(clbBands, setup_.Bands, award.Bands);
    FillChecks(clbModes, setup_.Modes, award.Modes);
    std::optional<QList<SubmissionRow>> rows;
    QString error;
    setup_.RunJob([&] {
        try {
            rows = AwardSubmission(logs_).Build(award, Logs(), setup_.Bands, setup_.Modes, setup_.StopRequested);
        } catch (const DatabaseError& failure) {
            qCWarning(lcAwards, "The award submission stopped: %s", qUtf8Printable(failure.Message()));
            error = failure.Message();
        }
    });
    model_.SetRows(rows.value_or(QList<SubmissionRow>()));
    ShowSummary();
    if (!error.isEmpty())
        ShowMessage(error);
    else if (!rows)
        StaticText.setText(QStringLiteral("Stopped: ") + award.Name);
}

void TfmAdwardsReport::ShowSummary() {
    StaticText.setText(AwardSubmission::Summarize(model_.Rows()).Text());
}

void TfmAdwardsReport::SelectRow(int row) {
    if (row >= 0 && row < model_.rowCount())
        DBGrid1.setCurrentIndex(model_.index(row, 0));
}

int TfmAdwardsReport::FocusedRow() const {
    return DBGrid1.currentIndex().isValid() ? DBGrid1.currentIndex().row() : -1;
}

void TfmAdwardsReport::StoreFlags(const QString& key, const QListWidget& list) {
    if (AwdCombo.currentText().isEmpty())
        return;
    const QString section = AwdCombo.currentText();
    const QString flags = Flags(list);
    WriteFile([&](IniDocument& ini) { ini.SetValue(section, key, flags); });
}

QList<SubmissionRow*> TfmAdwardsReport::AllRows() {
    QList<SubmissionRow*> rows;
    rows.reserve(model_.Rows().size());
    for (SubmissionRow& row : model_.Rows())
        rows << &row;
    return rows;
}

bool TfmAdwardsReport::WriteFile(const std::function<void(IniDocument&)>& change) {
    IniDocument ini = IniDocument::Load(fileName_);
    ini.WriteAsWindowsText();
    change(ini);
    QString error;
    if (!ini.Save(fileName_, std::nullopt, &error)) {
        ShowMessage(error);
        return false;
    }
    return true;
}

void TfmAdwardsReport::UpdateMenu() {
    const int row = FocusedRow();
    const bool hasCall = row >= 0 && model_.Rows()[row].Qso.has_value();
    const bool exFile = rgFileName.checkedId() == 1;
    SaveAll.setEnabled(!exFile);
    UndoSaveAll.setEnabled(!exFile);
    SaveOneRecord.setEnabled(hasCall && !exFile);
    UndoSaveOneRecord.setEnabled(hasCall && !exFile);
    Change.setEnabled(hasCall);
    Delete.setEnabled(exFile);
}

void TfmAdwardsReport::SaveOneRecordExecute() {
    const int row = FocusedRow();
    if (row < 0 || !model_.Rows()[row].Qso)
        return;
    const QString section = AwdCombo.currentText();
    if (WriteFile([&](IniDocument& ini) { AwardSubmission::SaveTag(ini, section, model_.Rows()[row]); }))
        model_.RowChanged(row);
}

void TfmAdwardsReport::UndoSaveOneRecordExecute() {
    const int row = FocusedRow();
    if (row < 0 || !model_.Rows()[row].Qso)
        return;
    const QString section = AwdCombo.currentText();
    if (WriteFile([&](IniDocument& ini) { AwardSubmission::UndoTag(ini, section, model_.Rows()[row]); }))
        model_.RowChanged(row);
}

void TfmAdwardsReport::SaveAllExecute() {
    const QString section = AwdCombo.currentText();
    WriteFile([&](IniDocument& ini) { AwardSubmission::SaveTags(ini, section, AllRows()); });
    model_.SetRows(model_.Rows());
}

void TfmAdwardsReport::UndoSaveAllExecute() {
    const QString section = AwdCombo.currentText();
    WriteFile([&](IniDocument& ini) { AwardSubmission::UndoTags(ini, section, AllRows()); });
    model_.SetRows(model_.Rows());
}

void TfmAdwardsReport::DeleteExecute() {
    const int row = FocusedRow();
    if (row < 0 || rgFileName.checkedId() != 1 || !Confirm(QStringLiteral("Delete record?")))
        return;
    const QString key = model_.Rows()[row].AwdVal;
    if (key.isEmpty())
        return;
    const QString section = AwdCombo.currentText();
    if (WriteFile([&](IniDocument& ini) { ini.RemoveValue(section, key); }))
        model_.RemoveRow(row);
    ShowSummary();
}

void TfmAdwardsReport::ChangeExecute() {
    const int row = FocusedRow();
    if (row < 0 || !model_.Rows()[row].Qso)
        return;
    const SubmissionRow current = model_.Rows()[row];
    QList<SubmissionQso> candidates;
    try {
        candidates = AwardSubmission(logs_).Candidates(CurrentAward(), current.AwdVal, Logs(), setup_.Bands,
                                                       setup_.Modes);
    } catch (const DatabaseError& error) {
        ShowMessage(error.Message());
        return;
    }
    const std::optional<int> picked = PickContact(current.AwdVal, candidates);
    if (!picked || *picked < 0 || *picked >= candidates.size())
        return;
    model_.Rows()[row].Qso = candidates[*picked];
    SaveOneRecordExecute();
    ShowSummary();
}

void TfmAdwardsReport::ExportExecute() {
    // Proposed in the data folder, where the program keeps the award files.
    const QString file = AskSpreadsheetFile(setup_.ProgramDir + QStringLiteral("Awards.xlsx"));
    if (file.isEmpty())
        return;
    QList<int> rows;
    for (int i = 0; i < model_.rowCount(); ++i)
        rows << i;
    XlsxTableWriter writer(model_);
    if (!writer.Write(file, rows))
        ShowMessage(writer.LastError());
}
