#pragma once

#include "lookup/callbook/TfmCallbookDialog.h"

#include <QAction>
#include <QObject>
#include <QPointer>

class QrzCdBook;
class TAdm;
class TfmEditNewQso;

// "CallBook dialog": the QRZ CD-ROM window, made with the main window and
// kept; the entered call is searched as it opens.
class CallbookDialogCommand : public QObject {
    Q_OBJECT
public:
    CallbookDialogCommand(TAdm& adm, TfmEditNewQso& window, QrzCdBook& qrzCd);

    QAction CallBookdialog1;

    void CallBookdialog1Click();
    TfmCallbookDialog* Dialog() const { return dialog_; }

private:
    TfmEditNewQso& main_;
    QPointer<TfmCallbookDialog> dialog_;
};
