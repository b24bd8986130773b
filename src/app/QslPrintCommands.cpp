/*
 * Wires the print actions to the logbook menu and runs them. A print run turns the stored settings
 * into options, lets QslPrintRun work through the log, reopens the log for the grid, reports what
 * went wrong and then starts the label printer on the written files. The queue editor and the card
 * window are created on first use and kept in guarded pointers, so a destroyed window is simply
 * built again. The card is fed separately, by the log grid's signal for a new current row.
 */
#include "app/QslPrintCommands.h"

#include "app/MainMenuItems.h"
#include "app/MainWindowActions.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/TfmProgress.h"
#include "core/SharedRecords.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"
#include "logbook/CurrentLogSession.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/qsl/QslLabelPrinter.h"
#include "logbook/qsl/QslPrintQueueFolder.h"
#include "logbook/qsl/QslPrintRun.h"
#include "logbook/qsl/QslPrintSettings.h"
#include "logbook/qsl/TfmQSLEdit.h"
#include "logbook/qsl/TfmQSLPrintSetup.h"
#include "logbook/qsl/TfmQSL_jpg.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

void Setup(QAction& action, const char* name, const QString& caption) {
    action.setObjectName(QString::fromLatin1(name));
    action.setText(caption);
}

} // namespace

// The main window is the QObject parent and the label printer is a child of this object, so Qt's
// ownership frees both. The actions are members: menus only refer to them.
QslPrintCommands::QslPrintCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                   MainWindowControls& controls, MainMenuItems& menuItems,
                                   MainWindowActions& windowActions)
    : QObject(&window), adm_(adm), window_(window), host_(host), controls_(controls), menuItems_(menuItems),
      windowActions_(windowActions), printer_(new QslLabelPrinter(this)) {
    Today = [] { return QDate::currentDate(); };
    Setup(QSLPrint, "QSLPrint", QStringLiteral("QSL Print"));
    Setup(QSLprintsetup1, "QSLprintsetup1", QStringLiteral("QSL print setup"));
    Setup(QSLEdit1, "QSLEdit1", QStringLiteral("Editing files of print queue"));
    // The lookup goes by object name, so the menu bar must be filled before construction. Without
    // that menu the submenu is left out, but the actions are still connected below.
    if (auto* logbook = window.menuBar()->findChild<QMenu*>(QStringLiteral("OperationswithaLogbook1"))) {
        auto* printer = new QMenu(QStringLiteral("Printer"), logbook);
        printer->setObjectName(QStringLiteral("Printer1"));
        printer->addActions({&QSLPrint, &QSLprintsetup1, &QSLEdit1});
        // The submenu goes directly before the card picture item.
        logbook->insertMenu(&menuItems.QSLjpg1, printer);
    }
    // The card picture is offered with every log.
    menuItems.QSLjpg1.setEnabled(true);
    menuItems.QSLjpg1.setVisible(true);
    connect(&QSLPrint, &QAction::triggered, this, &QslPrintCommands::QSLPrintExecute);
    connect(&QSLprintsetup1, &QAction::triggered, this, &QslPrintCommands::QSLprintsetup1Click);
    connect(&QSLEdit1, &QAction::triggered, this, &QslPrintCommands::QSLEdit1Click);
    connect(&menuItems.QSLjpg1, &QAction::triggered, this, &QslPrintCommands::QSLjpg1Click);
    // Fires whether or not a card window exists; the handler returns early when there is none.
    connect(controls.DBGrid1, &LogGridView::CurrentKeyChanged, this, [this] { ShowCurrentRowOnCard(); });
    connect(printer_, &QslLabelPrinter::Failed, this,
            [this](const QString& message) { host_.Dialogs().ShowError(message); });
}

QslPrintCommands::~QslPrintCommands() = default;

QString QslPrintCommands::QueueFolder() const {
    return QslPrintQueueFolder::PathIn(adm_.ProgramDir);
}

void QslPrintCommands::QSLPrintExecute() {
    if (!host_.CurrentLog().HasTable()) {
        windowActions_.Openlog1Click();
        return;
    }
    QslPrintSettings settings;
    settings.Read(host_.FormStorage1());
    // An empty std::function would throw when called, hence the fallback. The day is taken once,
    // so a run that passes midnight keeps one date for the cards and the territory lookups.
    const QDate today = Today ? Today() : QDate::currentDate();
    QslPrintRun::Options options;
    options.Folder = QueueFolder();
    options.OneLine = settings.OneLine;
    options.SortByManager = settings.SortByManager;
    options.Line.Operator = adm_.CurrentLog.CallSign.trimmed();
    options.Line.Today = today;
    options.Line.MessageNoCard = settings.MessageNoCard;
    options.Line.MessageCard = settings.MessageCard;
    options.Line.Country = [today](const QString& call) {
        TFindTerritory territory;
        TAdm* adm = Adm();
        return adm && adm->FindTerritory(call, today, territory) ? territory.Country : QString();
    };
    // Set before the run, so a run that stops halfway still leaves the log flagged as modified.
    adm_.LogModified = true;

    QslPrintRun::Outcome outcome;
    QString error;
    // Captures this call's locals by reference, and error and outcome are read right after it, so
    // the task has to finish before RunTask returns. The database error is caught inside, which
    // lets the progress reset below run in both cases; outcome is assigned only when Run returns
    // normally.
    const auto routine = [&] {
        try {
            outcome = QslPrintRun(adm_, adm_.Progress(), adm_.AbortRequested).Run(options);
        } catch (const DatabaseError& failure) {
            error = failure.Message();
        }
        adm_.Progress().Progress(0, 0);
    };
    if (TfmProgress* progress = fmProgress())
        progress->RunTask(QStringLiteral("QSL Print"), routine);
    else
        routine();
    // The grid shows the marks.
    windowActions_.OpenCurrentLog();
    if (!error.isEmpty())
        host_.Dialogs().ShowError(error);
    if (!outcome.Failures.isEmpty()) {
        host_.Dialogs().ShowWarning(QStringLiteral("%1 QSO(s) were not printed and stay queued (Q):\r\n\r\n")
                                        .arg(outcome.Failures.size()) +
                                    outcome.Failures.join(QStringLiteral("\r\n\r\n")));
    }
    printer_->Start(settings.LabelProgram, settings.LabelArguments, options.Folder, outcome.WrittenFiles);
}

void QslPrintCommands::QSLprintsetup1Click() {
    QslPrintSettings settings;
    settings.Read(host_.FormStorage1());
    TfmQSLPrintSetup setup(settings, &window_);
    setup.setPalette(window_.palette());
    // Only an accepted dialog is written back; after a cancel the stored settings stay as they
    // were read.
    if (host_.Dialogs().ExecModal(setup) == QDialog::Accepted)
        setup.Settings().Write(host_.FormStorage1());
}

void QslPrintCommands::QSLEdit1Click() {
    if (!editor_) {
        editor_ = new TfmQSLEdit(QueueFolder(), host_.Dialogs(), host_.FormStorage1(), &window_);
        editor_->DBGrid1->setPalette(controls_.DBGrid1->palette());
    }
    // Done at every opening, not just the first, because a print run may have changed the folder
    // since the editor was last shown.
    editor_->RefreshFiles();
    editor_->show();
    editor_->raise();
}

void QslPrintCommands::QSLjpg1Click() {
    if (!card_)
        card_ = new TfmQSL_jpg(host_.FormStorage1(), &window_);
    card_->show();
    card_->raise();
}

void QslPrintCommands::ShowCurrentRowOnCard() {
    if (!card_ || !host_.CurrentLog().HasTable())
        return;
    const qint64 key = controls_.DBGrid1->CurrentKey();
    // A negative key means the grid has no current row; the card then keeps its last contact, as
    // it does when the row can't be read.
    if (key < 0)
        return;
    // Called from a signal, and Qt does not support exceptions passing through a slot, so the
    // database error ends here as a message.
    try {
        if (const std::optional<QsoRecord> qso = adm_.CurrentLogWriter().Read(key))
            card_->ShowContact(*qso);
    } catch (const DatabaseError& error) {
        host_.Dialogs().ShowError(error.Message());
    }
}
