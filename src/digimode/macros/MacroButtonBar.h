#pragma once

#include "digimode/macros/MacroFile.h"

#include <QColor>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class FormStorage;
class QDialog;

// The digital window's macro buttons: ten rows of ten from the engine modes'
// or the rig mode CW's file, and two additional rows from the rig-command
// file. A click hands the button's text, read from its file at that moment,
// to the interpreter; a right click without a shift key opens the editor.
// F1-F10, Shift+F1-F10 and Ctrl+F1-F10 click the first three rows.
class MacroButtonBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int MainButtons = 100;
    static constexpr int AllButtons = 120;

    explicit MacroButtonBar(QWidget* parent = nullptr);
    ~MacroButtonBar() override;

    // BitBtn1 .. BitBtn120; index n - 1 for button n.
    std::array<QPushButton*, AllButtons> Buttons{};
    QScrollArea ScrollBox1;
    QWidget AdditionalRows; // Panel16 and Panel22

    // Runs the editor dialog; its exec() unless the window plugs in its own.
    std::function<int(QDialog&)> ExecModal;
    // Keeps the editor's place between openings; none without it.
    FormStorage* Placement = nullptr;
    // The colour a button of the window colour shows.
    QColor WindowColour() const;

    // Chooses the engine modes' or the rig mode CW's file and loads every button.
    void LoadMacroButtons(bool rigModeCw);
    // The file the first hundred buttons come from.
    const MacroFile& Macros() const { return *macros_; }
    const MacroFile& FileOf(int number) const;
    void SetAdditionalRowsVisible(bool visible);

    void BitBtn1Click(int number);
    // The editor for button number; true when it was saved.
    bool EditMacro(int number);

signals:
    // A button was clicked: its macro text as stored.
    void MacroClicked(const QString& text);
    // The editor is about to open (the TX window takes the focus).
    void EditorOpening();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowButton(int number, const MacroButton& button);
    void AddShortcuts();

    std::unique_ptr<MacroFile> macros_;
    MacroFile catMacros_{MacroFile::CatFile()};
};
