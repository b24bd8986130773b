#pragma once

#include "data/settings/TIni.h"

#include <QString>

#include <vector>

// One button of a macro file.
struct MacroButton {
    QString Label;
    QString Text;     // as stored: a line break is "<CR><LF>"
    int Color = 0;    // COLORREF, or MacroFile::WindowColour
    int FontColor = 0;

    bool operator==(const MacroButton&) const = default;
};

// A settings file of macro buttons in the data folder: section "Macros",
// keys "Label", "Text", "BTColor" and "BTFColor" followed by the button's
// number. A key that is missing is written with its default when it is read.
class MacroFile {
public:
    // The button colour that stands for the window's own colour.
    static constexpr int WindowColour = 13094611;
    // The longest text a settings value holds; a longer one is refused.
    static constexpr int MaxText = 599;

    // The engine modes' buttons, the rig mode CW's, the additional rows' and the contest panel's.
    static QString EngineFile() { return QStringLiteral("MMvariMacro.ini"); }
    static QString MorseFile() { return QStringLiteral("MorseMacro.ini"); }
    static QString CatFile() { return QStringLiteral("MMvariMacroCATCMD.ini"); }
    static QString ContestFile() { return QStringLiteral("MMvariMacroContest.ini"); }

    explicit MacroFile(const QString& fileName);

    QString FileName() const { return fileName_; }
    // labelDefault: the label written for a missing one.
    MacroButton Read(int number, const QString& labelDefault = QString()) const;
    QString ReadText(int number) const;
    // Buttons first..last as Read gives them, the file read and written once.
    std::vector<MacroButton> ReadRange(int first, int last) const;
    // False when the file could not be written or the text is longer than MaxText.
    bool Write(int number, const MacroButton& button) const;
    TIni& Ini() { return ini_; }
    QString ProfilePath() const { return ini_.ProfilePath(); }

    // The stored text with real line breaks ("\n"), for an editor.
    static QString EditorText(const QString& stored);
    // An editor's text as stored: every line break as "<CR><LF>".
    static QString StoredText(const QString& edited);
    // Why a text of this stored length cannot be saved; empty when it can.
    static QString TooLongText(qsizetype storedLength);

private:
    QString fileName_;
    TIni ini_;
};
