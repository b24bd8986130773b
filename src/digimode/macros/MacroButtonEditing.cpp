#include "digimode/macros/MacroButtonEditing.h"

#include "digimode/macros/TfmEditMacros.h"
#include "widgets/ColorRef.h"

#include <QPushButton>

void MacroButtonEditing::Show(QPushButton& button, const MacroButton& values) {
    button.setText(values.Label);
    QString style = QStringLiteral("QPushButton { color: %1;").arg(ColorFromColorRef(values.FontColor).name());
    if (values.Color != MacroFile::WindowColour)
        style += QStringLiteral(" background-color: %1;").arg(ColorFromColorRef(values.Color).name());
    button.setStyleSheet(style + QStringLiteral(" }"));
}

bool MacroButtonEditing::Edit(QPushButton& button, const MacroFile& file, int number, const QStringList& tokenRows,
                              const QColor& windowColour, const ExecModal& exec) {
    TfmEditMacros editor(button.window());
    editor.SrcList.addItems(tokenRows);
    editor.ShowButton(file.Read(number, button.text()), windowColour);
    editor.MacroLabel.setFont(button.font());
    editor.MacroLabel.setMinimumWidth(button.width());
    editor.FontBtton.setEnabled(true);
    if (exec(editor) != QDialog::Accepted)
        return false;
    const MacroButton edited = editor.Edited();
    if (!file.Write(number, edited))
        return false;
    Show(button, edited);
    return true;
}

std::optional<QString> MacroButtonEditing::EditText(QWidget* parent, const QString& label,
                                                    const QStringList& helpRows, const QString& text,
                                                    const ExecModal& exec) {
    TfmEditMacros editor(parent);
    editor.SrcList.addItems(helpRows);
    editor.MacroLabel.setText(label);
    editor.MacroLabel.setReadOnly(true);
    editor.DstList.setPlainText(text);
    if (exec(editor) != QDialog::Accepted)
        return std::nullopt;
    return editor.DstList.toPlainText();
}
