#include "logbook/edit/TfmCopyAnotherLog.h"
#include "widgets/FormTranslator.h"

#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"
#include "logbook/edit/LogCopy.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TfmCopyAnotherLog::TfmCopyAnotherLog(TAdm& adm, LogConfig source, QList<qint64> keys,
                                     QList<LogConfig> targets, int sourceGrid, QWidget* parent)
    : QDialog(parent), adm_(adm), source_(std::move(source)), keys_(std::move(keys)),
      targets_(std::move(targets)), sourceGrid_(sourceGrid) {
    setObjectName(QStringLiteral("TfmCopyAnotherLog"));
    setWindowTitle(QStringLiteral("Copy to another log"));

    ACONFIG = new QListWidget(this);
    ACONFIG->setObjectName(QStringLiteral("ACONFIG"));
    for (const LogConfig& log : targets_)
        ACONFIG->addItem(log.LogName);

    auto* buttons = new QDialogButtonBox(this);
    CopyButton = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::AcceptRole);
    CopyButton->setObjectName(QStringLiteral("CopyButton"));
    CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    connect(CopyButton, &QPushButton::clicked, this, &TfmCopyAnotherLog::CopyClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ACONFIG, &QListWidget::currentRowChanged, this, &TfmCopyAnotherLog::UpdateCopyButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Copy %1 QSO to the log:").arg(keys_.size()), this));
    layout->addWidget(ACONFIG);
    layout->addWidget(buttons);
    UpdateCopyButton();

    FormTranslator::TranslateWindow(adm_.Language, adm_.ProgramDir, this);
}

void TfmCopyAnotherLog::UpdateCopyButton() {
    CopyButton->setEnabled(ACONFIG->currentRow() >= 0 && !keys_.isEmpty());
}

void TfmCopyAnotherLog::CopyClick() {
    const int row = ACONFIG->currentRow();
    if (row < 0 || row >= targets_.size())
        return;
    try {
        const LogTableWriter reader(adm_.LogWorkQuery(), source_.LogFileName.trimmed());
        copied_ = LogCopy::CopyContacts(adm_, reader, keys_, targets_.at(row));
    } catch (const DatabaseError& error) {
        copied_ = 0;
        QMessageBox::critical(this, windowTitle(), error.Message());
        return;
    }
    accept();
}
