#pragma once

#include "digimode/macros/MacroFile.h"

#include <QAction>
#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <optional>

// "Edit Macros": the label, the two colours and the text of one macro button,
// with a list of the tokens to insert. The text keeps real line breaks while
// it is edited; a text longer than a settings value holds is refused on OK.
class TfmEditMacros : public QDialog {
    Q_OBJECT
public:
    explicit TfmEditMacros(QWidget* parent = nullptr);

    // The token rows of the digital window's macro buttons.
    static QStringList MacroTokenRows();
    // The token rows of the contest panel's macro buttons.
    static QStringList ContestTokenRows();

    QLineEdit MacroLabel;
    QToolButton FontBtton; // opens PopupMenu1; disabled until the caller enables it
    QMenu PopupMenu1;
    QAction Font1;         // "Font color"
    QAction Color1;        // "Color"
    QAction Defaultcolor1; // "Default color"
    QPlainTextEdit DstList;
    QListWidget SrcList;
    QPushButton IncludeBtn;
    QPushButton OKBtn;
    QPushButton CancelBtn;
    QLabel Refusal;

    // Asks for a colour starting at the given one; nothing when cancelled.
    std::function<std::optional<QColor>(const QColor&)> ChooseColor;

    // The dialog shows the button: its stored values and the window's colour.
    void ShowButton(const MacroButton& button, const QColor& windowColour);
    // The edited values, the text as stored; Color is MacroFile::WindowColour
    // after "Default color".
    MacroButton Edited() const;
    bool DefaultColorChosen() const { return FDefaultColor; }

    void IncludeBtnClick();
    void SrcListDblClick();
    void Font1Click();
    void Color1Click();
    void Defaultcolor1Click();
    // Accepts when the stored text fits into a settings value.
    void OKBtnClick();

private:
    void ShowLabelColours();

    QColor labelColour_;
    QColor fontColour_;
    QColor windowColour_;
    bool FDefaultColor = false;
};
