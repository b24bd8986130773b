#pragma once

#include "logbook/formats/NameValueMap.h"
#include "logbook/formats/cabrillo/CabrilloExport.h"
#include "logbook/formats/cabrillo/CabrilloHeader.h"
#include "logbook/formats/cabrillo/CabrilloRuler.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class EditedFileWatch;
class FormStorage;
class QFormLayout;
struct LogConfig;

// What the two Cabrillo windows share: the header fields the operator fills
// in, the column designer (ruler, field check boxes, layout notes), and the
// generation of the log into the result memo and a file. The windows differ
// in their header and template names.
class CabrilloWindow : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // The open log; nullopt when none is open.
        std::function<std::optional<LogConfig>()> CurrentLog;
        // The key of the log grid's current row; 0 when none.
        std::function<qint64()> CurrentKey;
        // The file to save to, offering `proposed`; empty when cancelled.
        std::function<QString(const QString& proposed, const QString& filter, const QString& suffix)>
            ChooseSaveFile;
        // The file to open; empty when cancelled.
        std::function<QString(const QString& folder, const QString& filter)> ChooseOpenFile;
        // Opens a file in the desktop's program for it.
        std::function<void(const QString& path)> OpenFile;
        std::function<bool(const QString& question)> Ask;
        std::function<void(const QString& text)> ShowWarning;
        std::function<void(const QString& text)> ShowError;
    };

    ~CabrilloWindow() override;

    // Shows the window and opens the stored template (the default one when it is gone).
    void ShowDesigner();
    void LoadTemplate();
    bool SaveTemplate();
    bool TemplateChanged() const { return changed_; }

    virtual QStringList BuildHeader() const = 0;
    // The line of the log's row with this key; empty when the row is left out.
    QString BuildQsoLine(qint64 key);
    // Header, every QSO line and "END-OF-LOG:" into the result memo; then "Save Cabrillo".
    void GenerateLog();

    void TestClick();
    void BitBtn1Click() { GenerateLog(); }
    void BitBtn2Click();
    void SaveAsExecute();
    void SpeedButton2Click();
    void TemplateFileNameAfterDialog();
    // The mode map, read again.
    void ReadModeMap();

    CabrilloTemplate Layout() const;
    // The fields as written: CALLSIGN left blank is the log's own call.
    CabrilloHeaderFields HeaderFields() const;
    // The own call of the header and of every QSO line.
    QString OwnCall() const;
    // What the last generation has to tell (unmapped modes, left-out QSOs).
    QString LastWarning() const { return lastWarning_; }
    const NameValueMap& Modes() const { return modes_; }
    static QString ModeMapPath();

    QLineEdit TemplateFileName;
    CabrilloRuler LabelPanel;
    std::array<std::unique_ptr<QCheckBox>, CabrilloTemplate::kFields> CheckBoxes;
    QLabel LabelLines;
    QPlainTextEdit Memo2; // layout notes
    QPlainTextEdit Memo1; // result
    QProgressBar ProgressBar1;
    QPushButton Test{QStringLiteral("Test")};
    QPushButton BitBtn1{QStringLiteral("Generate Cabrillo")};
    QPushButton BitBtn2{QStringLiteral("Save Cabrillo")};
    QPushButton SaveAs{QStringLiteral("Save As....")};
    QPushButton SpeedButton2{QStringLiteral("...")};

protected:
    struct Names {
        QString Window;          // settings key and object name
        QString Caption;
        QString DefaultTemplate; // in the data folder
        QString TemplateFilter;  // of the template file dialog
        QString SaveAsFilter;
        QString SaveAsSuffix;
        QString SaveAsName;
    };
    CabrilloWindow(Names names, FormStorage& storage, Hooks hooks, QWidget* parent);

    // The header fields: one line, one list (editable, items kept as listed) or one memo.
    QLineEdit& AddLine(const QString& name, bool upperCase = false);
    // startEmpty: no choice made until the operator makes one.
    void AddList(const QString& name, const QStringList& items, bool startEmpty = false);
    void AddMemo(const QString& name);
    QCheckBox& AddCheck(const QString& name, const QString& caption);
    QWidget* Field(const QString& name) const { return fields_.value(name); }
    // Restores the stored header fields; call after the fields are added.
    void RestoreFields();
    QString VersionText() const;

    void reject() override;
    void hideEvent(QHideEvent* event) override;

private:
    void Changed() { changed_ = true; }
    QString LogCall() const;
    void SaveFields();
    void Fail(const QString& message);
    // The header in ASCII; nullopt, with the refused lines told, when a line cannot be.
    std::optional<QStringList> AsciiHeader();

    Names names_;
    FormStorage& storage_;
    Hooks hooks_;
    QFormLayout* header_ = nullptr;
    QMap<QString, QWidget*> fields_;
    QStringList fieldOrder_;
    NameValueMap modes_;
    std::unique_ptr<EditedFileWatch> modeWatch_;
    QStringList lines_; // the generated lines, while the memo is not edited
    QString refused_;   // why the last header was refused; empty when it was not
    QString lastWarning_;
    bool changed_ = false;
};
