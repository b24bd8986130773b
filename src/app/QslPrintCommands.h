#pragma once

#include "logbook/qsl/TfmQSLEdit.h"
#include "logbook/qsl/TfmQSL_jpg.h"

#include <QAction>
#include <QDate>
#include <QObject>
#include <QPointer>

#include <functional>

class QslLabelPrinter;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
struct MainMenuItems;
class MainWindowActions;
class QMainWindow;

// The "Printer" items of the logbook menu: "QSL Print" writes the queued
// contacts into the print-queue files and starts the label program, "QSL
// print setup", the queue editor, and the card picture ("QSL -> jpg") that
// follows the log grid's current row.
class QslPrintCommands : public QObject {
    Q_OBJECT
public:
    QslPrintCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                     MainMenuItems& menuItems, MainWindowActions& windowActions);
    ~QslPrintCommands() override;

    QAction QSLPrint;       // "QSL Print"
    QAction QSLprintsetup1; // "QSL print setup"
    QAction QSLEdit1;       // "Editing files of print queue"

    // The local day the marks and cards carry; tests fix it.
    std::function<QDate()> Today;

    void QSLPrintExecute();
    void QSLprintsetup1Click();
    void QSLEdit1Click();
    void QSLjpg1Click();

    QString QueueFolder() const;
    TfmQSLEdit* Editor() const { return editor_; }
    TfmQSL_jpg* CardPicture() const { return card_; }
    QslLabelPrinter& LabelPrinter() { return *printer_; }

private:
    void ShowCurrentRowOnCard();

    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainMenuItems& menuItems_;
    MainWindowActions& windowActions_;
    QslLabelPrinter* printer_;
    QPointer<TfmQSLEdit> editor_;
    QPointer<TfmQSL_jpg> card_;
};
