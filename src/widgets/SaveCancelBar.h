#pragma once

class QBoxLayout;
class QToolButton;
class QWidget;

// The tool bar of the settings dialogs: "Save" (ToolButton1) and "Cancel"
// (ToolButton2) at the top of the dialog's layout.
struct SaveCancelBar {
    QToolButton* Save = nullptr;
    QToolButton* Cancel = nullptr;
};

SaveCancelBar AddSaveCancelBar(QWidget& dialog, QBoxLayout& layout);
