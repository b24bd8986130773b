#include "contest/ContestMacroEditor.h"

#include "digimode/macros/MacroFile.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>

ContestMacroEditor::ContestMacroEditor(const QString& text, const QString& label, bool withNr,
                                       QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TfmEditMacros"));
    setWindowTitle(QStringLiteral("Macro"));
    QStringList tokens{QStringLiteral("<CALL>      callsign of the other station"),
                       QStringLiteral("<RST>       RST to send"),
                       QStringLiteral("<NUMBER>    Auto inc Number to send"),
                       QStringLiteral("<NR>        Number"),
                       QStringLiteral("<CTIME>     Time for the contest (HHMM format)"),
                       QStringLiteral("<TEXTFIRST> TEXT to send"),
                       QStringLiteral("<TEXTLAST>  TEXT to send"),
                       QStringLiteral("<MYCALL>    your callsign"),
                       QStringLiteral("<TEST>      Contest Call")};
    if (!withNr)
        tokens.removeAt(3);
    Tokens.addItems(tokens);
    Tokens.setFont(QFont(QStringLiteral("Courier New")));
    Text.setPlainText(ToEditorText(text));
    Label.setText(label);
    auto* form = new QFormLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(&Text, 1);
    row->addWidget(&Tokens, 1);
    form->addRow(row);
    form->addRow(QStringLiteral("Label"), &Label);
    Refusal.setObjectName(QStringLiteral("Refusal"));
    Refusal.setStyleSheet(QStringLiteral("color: red;"));
    Refusal.setWordWrap(true);
    form->addRow(&Refusal);
    connect(&Text, &QPlainTextEdit::textChanged, &Refusal, &QLabel::clear);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    connect(&Tokens, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        Text.insertPlainText(item->text().section(QLatin1Char(' '), 0, 0));
        Text.setFocus();
    });
}

void ContestMacroEditor::accept() {
    const QString refusal = MacroFile::TooLongText(StoredText().size());
    if (!refusal.isEmpty()) {
        Refusal.setText(refusal);
        return;
    }
    QDialog::accept();
}

QString ContestMacroEditor::StoredText() const {
    return ToStoredText(Text.toPlainText());
}

QString ContestMacroEditor::ToEditorText(const QString& stored) {
    QString text = stored;
    text.replace(QStringLiteral("<CR><LF>"), QStringLiteral("\n"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("<CR>"), QStringLiteral("\n"), Qt::CaseInsensitive);
    text.remove(QStringLiteral("<LF>"), Qt::CaseInsensitive);
    return text;
}

QString ContestMacroEditor::ToStoredText(const QString& edited) {
    QString text = edited;
    text.remove(QLatin1Char('\r'));
    return text.replace(QLatin1Char('\n'), QStringLiteral("<CR><LF>"));
}
