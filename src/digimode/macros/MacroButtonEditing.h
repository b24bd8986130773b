#pragma once

#include "digimode/macros/MacroFile.h"

#include <QColor>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QPushButton;
class QWidget;

// What every macro button of the digital window shares, whichever file it
// comes from: how it shows its stored values and how "Edit Macros" edits and
// stores them.
namespace MacroButtonEditing {

// Runs a dialog modally and gives its result.
using ExecModal = std::function<int(QDialog&)>;

// The button shows its label and colours; the window colour leaves the button its own.
void Show(QPushButton& button, const MacroButton& values);

// "Edit Macros" for button number of the file, listing the token rows. On OK
// the values are written and the button shows them; false on Cancel or when
// the file refused them.
bool Edit(QPushButton& button, const MacroFile& file, int number, const QStringList& tokenRows,
          const QColor& windowColour, const ExecModal& exec);

// "Edit Macros" over a text kept elsewhere (an exchange template): the label
// is only shown and the colours are not offered. The edited text with its
// line breaks, or nothing on Cancel.
std::optional<QString> EditText(QWidget* parent, const QString& label, const QStringList& helpRows,
                                const QString& text, const ExecModal& exec);

} // namespace MacroButtonEditing
