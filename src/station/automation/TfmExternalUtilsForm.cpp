#include "station/automation/TfmExternalUtilsForm.h"

#include "station/automation/TfmExtutilEdit.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>

#include <memory>

namespace {

enum Column { TitleColumn, FolderColumn, PathColumn, AutoStartColumn };

} // namespace

TfmExternalUtilsForm::TfmExternalUtilsForm(QString filePath, QWidget* parent)
    : QDialog(parent), filePath_(std::move(filePath)) {
    setObjectName(QStringLiteral("fmExternalUtilsForm"));
    setWindowTitle(QStringLiteral("External utilities"));
    SrcList.setObjectName(QStringLiteral("SrcList"));
    SrcList.setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Working Dir"), QStringLiteral("Programm"),
                             QStringLiteral("Ast")});
    SrcList.setRootIsDecorated(false);
    SrcList.setSelectionBehavior(QAbstractItemView::SelectRows);
    SrcList.setEditTriggers(QAbstractItemView::NoEditTriggers);
    SrcList.setSortingEnabled(true);
    SrcList.sortByColumn(TitleColumn, Qt::AscendingOrder);
    btEdit.setDefault(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {&btAdd, &btEdit, &btRemove, &btClose})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&SrcList);
    layout->addLayout(buttons);
    resize(640, 320);

    for (const ExtUtilRecord& record : ExtUtilFile::Read(filePath_))
        SetRow(*new QTreeWidgetItem(&SrcList), record);
    Confirm = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
    };
    connect(&btAdd, &QPushButton::clicked, this, &TfmExternalUtilsForm::AddClick);
    connect(&btEdit, &QPushButton::clicked, this, &TfmExternalUtilsForm::EditClick);
    connect(&SrcList, &QTreeWidget::itemDoubleClicked, this, &TfmExternalUtilsForm::EditClick);
    connect(&btRemove, &QPushButton::clicked, this, &TfmExternalUtilsForm::RemoveClick);
    connect(&btClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmExternalUtilsForm::SetRow(QTreeWidgetItem& row, const ExtUtilRecord& record) {
    row.setText(TitleColumn, record.Title);
    row.setText(FolderColumn, record.Folder);
    row.setText(PathColumn, record.Path);
    row.setText(AutoStartColumn, record.AutoStart ? QStringLiteral("Yes") : QStringLiteral("No"));
}

QList<ExtUtilRecord> TfmExternalUtilsForm::Records() const {
    QList<ExtUtilRecord> records;
    for (int i = 0; i < SrcList.topLevelItemCount(); ++i) {
        const QTreeWidgetItem& row = *SrcList.topLevelItem(i);
        records << ExtUtilRecord{row.text(TitleColumn), row.text(PathColumn), row.text(FolderColumn),
                                 row.text(AutoStartColumn) == QLatin1String("Yes")};
    }
    return records;
}

bool TfmExternalUtilsForm::RunItemDialog(TfmExtutilEdit& dialog, QTreeWidgetItem& row) {
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    const QString path = dialog.edProgramm.text().trimmed();
    // The file keeps 255 bytes of each text; the list shows what will be kept.
    using ExtUtilFile::Kept;
    SetRow(row, ExtUtilRecord{Kept(dialog.edTitle.text()), Kept(path), Kept(ExtUtilFile::FolderOf(path)),
                              dialog.cbAutoStart.isChecked()});
    return true;
}

void TfmExternalUtilsForm::AddClick() {
    TfmExtutilEdit dialog(this);
    auto row = std::make_unique<QTreeWidgetItem>();
    if (RunItemDialog(dialog, *row))
        SrcList.addTopLevelItem(row.release());
}

void TfmExternalUtilsForm::EditClick() {
    QTreeWidgetItem* row = SrcList.currentItem();
    if (row == nullptr)
        return;
    TfmExtutilEdit dialog(this);
    dialog.edTitle.setText(row->text(TitleColumn));
    dialog.edProgramm.setText(row->text(PathColumn));
    dialog.cbAutoStart.setChecked(row->text(AutoStartColumn) == QLatin1String("Yes"));
    RunItemDialog(dialog, *row);
}

void TfmExternalUtilsForm::RemoveClick() {
    QTreeWidgetItem* row = SrcList.currentItem();
    if (row != nullptr && Confirm(QStringLiteral("Remove ?")))
        std::unique_ptr<QTreeWidgetItem>(SrcList.takeTopLevelItem(SrcList.indexOfTopLevelItem(row)));
}

void TfmExternalUtilsForm::done(int result) {
    QString error;
    if (!ExtUtilFile::Write(filePath_, Records(), &error))
        emit SaveFailed(error);
    QDialog::done(result);
}
