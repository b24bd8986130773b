#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

// The editor of one contest message or exchange template: its text with the
// tokens it may use listed beside it (a double click puts a token in), and
// the caption of its button. Line breaks are stored as "<CR>" and "<LF>".
class ContestMacroEditor : public QDialog {
    Q_OBJECT
public:
    // withNr: the "<NR>" token is offered (messages; the exchange templates cannot hold it).
    ContestMacroEditor(const QString& text, const QString& label, bool withNr, QWidget* parent = nullptr);

    QListWidget Tokens;
    QPlainTextEdit Text;
    QLineEdit Label;
    QLabel Refusal; // why OK did not close the editor

    // OK: a text longer than a settings value can hold is refused, the editor stays open.
    void accept() override;

    // The text as stored: line breaks as "<CR><LF>".
    QString StoredText() const;

    static QString ToEditorText(const QString& stored);
    static QString ToStoredText(const QString& edited);
};
