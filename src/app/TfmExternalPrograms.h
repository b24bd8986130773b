#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class FormStorage;
class QCheckBox;
class QFormLayout;
class QLineEdit;
class QToolButton;

// "Path from external programs": the paths of the outside programs and of
// WSJT-X's files, and whether the chosen program is linked at start-up, kept
// in the main window's settings. "Save" stores them and closes, "Cancel"
// shows the stored values again; closing the window stores what it shows.
// Rows of programs that have no link on Linux are hidden; their stored
// values are kept as they are.
class TfmExternalPrograms : public QDialog {
    Q_OBJECT
public:
    struct PathSetting {
        QString Key;     // the stored value's name
        QString Label;
        QString Filter;  // of the browse dialog; empty: a folder is chosen
        bool Shown = true;
    };
    // In the order they are stored.
    static const QList<PathSetting>& PathSettings();
    static QString DefaultPath(const QString& key);
    // The stored path, without blanks and quote characters around it.
    static QString StoredPath(const FormStorage& settings, const QString& key);
    static bool AutoStart(const FormStorage& settings);

    explicit TfmExternalPrograms(FormStorage& settings, QWidget* parent = nullptr);

    QLineEdit* Edit(const QString& key) const;
    QCheckBox* AutoStartProgrammExecute = nullptr; // "Auto start programm"
    QToolButton* ToolButton1 = nullptr;             // Save
    QToolButton* ToolButton2 = nullptr;             // Cancel

    void ToolButton1Click();
    void ToolButton2Click();

    void done(int result) override;

private:
    void Browse(const PathSetting& setting);
    void Store();

    FormStorage& settings_;
    QList<QLineEdit*> edits_; // one per PathSettings() item
};
