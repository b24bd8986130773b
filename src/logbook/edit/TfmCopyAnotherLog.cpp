/*
 * Offers a list of logs and copies the given contacts into the chosen one. CopyClick does the
 * work: it checks the choice, asks through Confirm, hands the contacts to LogCopy and takes over
 * its count and new keys. The window closes with OK after a run that returns and stays open after
 * a DatabaseError, with the results of the run readable either way.
 */
#include "logbook/edit/TfmCopyAnotherLog.h"
#include "widgets/FormTranslator.h"

#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "data/sql/DatabaseError.h"
#include "widgets/BarProgress.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <algorithm>

TfmCopyAnotherLog::TfmCopyAnotherLog(TAdm& adm, QList<LogCopy::Contact> contacts, QList<LogConfig> targets,
                                     int sourceGrid, QWidget* parent)
    : QDialog(parent), adm_(adm), contacts_(std::move(contacts)), targets_(std::move(targets)),
      sourceGrid_(sourceGrid) {
    setObjectName(QStringLiteral("TfmCopyAnotherLog"));
    setWindowTitle(QStringLiteral("Copy to another log"));
    // Both callbacks are set before a click can reach CopyClick, which calls them without testing
    // them; a replacement must therefore be callable.
    Confirm = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    ShowReport = [this](const QString& report) { QMessageBox::warning(this, windowTitle(), report); };

    ACONFIG = new QListWidget(this);
    ACONFIG->setObjectName(QStringLiteral("ACONFIG"));
    for (const LogConfig& log : targets_) {
        auto* item = new QListWidgetItem(log.LogName, ACONFIG);
        item->setToolTip(log.LogSet);
    }

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();

    auto* buttons = new QDialogButtonBox(this);
    CopyButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CopyButton->setObjectName(QStringLiteral("BitBtn1"));
    CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    CancelButton->setObjectName(QStringLiteral("BitBtn2"));
    // The button's own click is connected and the box's accepted signal is not, so OK closes the
    // window only through accept() at the end of CopyClick.
    connect(CopyButton, &QPushButton::clicked, this, &TfmCopyAnotherLog::CopyClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ACONFIG, &QListWidget::currentRowChanged, this, &TfmCopyAnotherLog::UpdateCopyButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Copy %1 QSO to the log:").arg(contacts_.size()), this));
    layout->addWidget(ACONFIG);
    layout->addWidget(ProgressBar1);
    layout->addWidget(buttons);
    UpdateCopyButton();

    FormTranslator::TranslateWindow(adm_.Language, adm_.ProgramDir, this);
}

void TfmCopyAnotherLog::UpdateCopyButton() {
    CopyButton->setEnabled(ACONFIG->currentRow() >= 0 && !contacts_.isEmpty());
}

void TfmCopyAnotherLog::CopyClick() {
    const int row = ACONFIG->currentRow();
    // CopyClick is public and can be called without the button, so the conditions that enable the
    // button are checked again.
    if (row < 0 || row >= targets_.size() || contacts_.isEmpty())
        return;
    const LogConfig& target = targets_.at(row);
    // Asked twice: a copy cannot be taken back by this window.
    const QString question =
        QStringLiteral("Copy %1 record(s) to '%2' log ?").arg(contacts_.size()).arg(target.LogName);
    if (!Confirm(question) || !Confirm(question))
        return;

    ProgressSink& progress = adm_.Progress();
    BarProgress bar(*ProgressBar1, progress);
    LogCopy copy(adm_, bar, adm_.AbortRequested);
    ProgressBar1->setRange(0, int(contacts_.size()));
    ProgressBar1->show();
    CopyButton->setEnabled(false);
    // Runs on each way out below, the early return included. It is declared after bar, so it
    // finishes before bar is destroyed.
    const auto hide = qScopeGuard([this, &progress] {
        ProgressBar1->hide();
        progress.Progress(0, 0);
        UpdateCopyButton();
    });
    copiedInto_ = target;
    try {
        copy.Run(contacts_, target);
    } catch (const DatabaseError& error) {
        // Taken over before the message opens, so the results are already in place while the
        // window stays open.
        copied_ = copy.Copied();
        newKeys_ = copy.NewKeys();
        QMessageBox::critical(this, windowTitle(), error.Message());
        return;
    }
    copied_ = copy.Copied();
    newKeys_ = copy.NewKeys();
    // Contacts that failed singly do not keep the window open: the report is shown and accept()
    // follows.
    if (!copy.Failures().isEmpty())
        ShowReport(QStringLiteral("%1 QSO could not be copied:\n").arg(copy.Failures().size()) +
                   copy.FailureReport());
    accept();
}
