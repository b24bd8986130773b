#pragma once

#include "lookup/callbook/TfmCallbookDialog.h"

#include <QAction>
#include <QObject>
#include <QPointer>

class QrzCdBook;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
struct MainWindowState;
class QMainWindow;

// "CallBook dialog": the QRZ CD-ROM window, made with the main window and
// kept; the entered call is searched as it opens.
class CallbookDialogCommand : public QObject {
    Q_OBJECT
public:
    CallbookDialogCommand(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                          MainWindowState& windowState, QrzCdBook& qrzCd);

    QAction CallBookdialog1;

    void CallBookdialog1Click();
    TfmCallbookDialog* Dialog() const { return dialog_; }

private:
    QMainWindow& main_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainWindowState& windowState_;
    QPointer<TfmCallbookDialog> dialog_;
};
