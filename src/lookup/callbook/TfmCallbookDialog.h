#pragma once

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

class QrzCdBook;

// "Callbook QRZ": one call looked up on the QRZ CD-ROM and its record shown
// line by line. The window is made once and kept; showing it searches at once.
class TfmCallbookDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfmCallbookDialog(QrzCdBook& book, QWidget* parent = nullptr);

    QLineEdit CallSign;
    QPlainTextEdit Memo1;
    QPushButton Button1{QStringLiteral("Search....")};
    QPushButton Button2{QStringLiteral("Close")};
    QAction ExitForm;

    // The main window's info panel for the call searched.
    std::function<void(const QString& call)> ShowCallInfo;

    void Button1Click();
    // The memo's lines for the CD's record line of call: its fields, or an
    // error line when the record has fewer than 14 fields.
    static QStringList RecordLines(const QString& call, const QString& line);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CallSignChange();

    QrzCdBook& book_;
};
