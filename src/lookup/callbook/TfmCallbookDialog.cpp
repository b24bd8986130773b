/*
 * Looks up the call typed in CallSign on the QRZ CD-ROM and shows the record in a read-only memo.
 * The search button, Enter and the showing of the window all end in Button1Click, which asks the
 * book, titles the window, calls the optional ShowCallInfo and lets RecordLines turn the
 * comma-separated line into labelled text. An exception on that path becomes the memo's text.
 */
#include "lookup/callbook/TfmCallbookDialog.h"

#include "core/EntryTextHelpers.h"
#include "lookup/LookupLogging.h"
#include "lookup/callbook/QrzCdBook.h"
#include "platform/CurrentExceptionText.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfmCallbookDialog::TfmCallbookDialog(QrzCdBook& book, QWidget* parent) : QDialog(parent), book_(book) {
    setObjectName(QStringLiteral("TfmCallbookDialog"));
    setWindowTitle(QStringLiteral("Callbook QRZ"));
    CallSign.setObjectName(QStringLiteral("CallSign"));
    Memo1.setObjectName(QStringLiteral("Memo1"));
    Memo1.setReadOnly(true);
    Memo1.setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1.setFont(QFont(QStringLiteral("Monospace")));
    Button1.setObjectName(QStringLiteral("Button1"));
    Button2.setObjectName(QStringLiteral("Button2"));
    // With autoDefault left on, QDialog would press a button on Enter by itself, besides the click
    // that returnPressed makes below.
    Button1.setAutoDefault(false);
    Button2.setAutoDefault(false);
    ExitForm.setObjectName(QStringLiteral("ExitForm"));
    ExitForm.setShortcut(Qt::Key_Escape);
    // The Esc shortcut is live only once the action belongs to a widget.
    addAction(&ExitForm);

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(&CallSign, 1);
    row->addWidget(&Button1);
    row->addWidget(&Button2);
    layout->addLayout(row);
    layout->addWidget(&Memo1, 1);
    resize(420, 320);

    connect(&CallSign, &QLineEdit::textChanged, this, &TfmCallbookDialog::CallSignChange);
    connect(&CallSign, &QLineEdit::returnPressed, &Button1, &QPushButton::click);
    connect(&Button1, &QPushButton::clicked, this, &TfmCallbookDialog::Button1Click);
    connect(&Button2, &QPushButton::clicked, this, &QDialog::close);
    connect(&ExitForm, &QAction::triggered, this, &QDialog::close);
}

void TfmCallbookDialog::CallSignChange() {
    const EditedText fixed = FixRussianLayoutDxButtonEdit(CallSign.text(), CallSign.cursorPosition());
    if (fixed.Text == CallSign.text())
        return;
    // Without the blocker setText would signal textChanged and enter this handler again. The
    // cursor is set last because setText moves it to the end.
    const QSignalBlocker quiet(CallSign);
    CallSign.setText(fixed.Text);
    CallSign.setCursorPosition(fixed.Cursor);
}

QStringList TfmCallbookDialog::RecordLines(const QString& call, const QString& line) {
    const QStringList f = line.split(QLatin1Char(','));
    // Fields 0 to 13 are indexed directly below, so 14 are required. Field 14 may be missing:
    // value() then gives an empty string and PreviousClass stays blank.
    if (f.size() < 14)
        return {QStringLiteral("Error searching for : ") + call};
    QString last = f.value(14);
    if (last.endsWith(QLatin1Char('\n')))
        last.chop(1);
    return {QStringLiteral("Callsign       : ") + f[0],
            QString(),
            QStringLiteral("FirstName      : ") + f[3],
            QStringLiteral("LastName       : ") + f[1],
            QString(),
            QStringLiteral("MailStreet     : ") + f[8],
            QStringLiteral("MailCity       : ") + f[9],
            QStringLiteral("MailState      : ") + f[10],
            QStringLiteral("ZipCode        : ") + f[11],
            QString(),
            QStringLiteral("LicenseClass   : ") + f[12],
            QStringLiteral("PreviousCall   : ") + f[13].trimmed(),
            QStringLiteral("PreviousClass  : ") + last.trimmed()};
}

void TfmCallbookDialog::Button1Click() {
    Memo1.clear();
    const QString call = CallSign.text().trimmed();
    if (call.isEmpty())
        return;
    Memo1.appendPlainText(QStringLiteral("Searching for : ") + call);
    try {
        QString line = book_.QrzCdLookup(call);
        setWindowTitle(call + QLatin1Char('-') + line.trimmed());
        // Reached only when the look-up did not throw. An exception from the callback itself is
        // also caught below and shown as a search error.
        if (ShowCallInfo)
            ShowCallInfo(call);
        Memo1.setPlainText(RecordLines(call, line).join(QLatin1Char('\n')));
    } catch (...) {
        // A CD that cannot be read is told in the window and nowhere else.
        const QString error = CurrentExceptionText();
        qCWarning(lcLookup) << "QRZ CD-ROM look-up of" << call << "failed:" << error;
        Memo1.setPlainText(QStringLiteral("Error searching for : ") + call + QLatin1Char('\n') + error);
    }
}

void TfmCallbookDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A call put into CallSign before the window is shown is searched here; an empty one only
    // clears the memo.
    Button1.click();
}
