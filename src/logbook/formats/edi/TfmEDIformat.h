#pragma once

#include "logbook/formats/NameValueMap.h"
#include "logbook/formats/edi/EdiHeaderStore.h"
#include "logbook/formats/edi/EdiReport.h"

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>

class EditedFileWatch;
class FormStorage;
struct LogConfig;

// "EDI format": the header items of the VHF/UHF contest reports, edited one
// by one and kept in EDI/EDI.xml, and the reports of the open log, one EDI
// file per band in EDI/Report<yyyymmdd>/ of the data folder.
class TfmEDIformat : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        std::function<std::optional<LogConfig>()> CurrentLog;
        // Shows a folder or file in the desktop's program for it.
        std::function<void(const QString& path)> OpenFile;
        std::function<bool(const QString& question)> Ask;
        std::function<void(const QString& text)> ShowWarning;
        // Where the reports went.
        std::function<void(const QString& text)> ShowMessage;
        std::function<void(const QString& text)> ShowError;
        // Today's date, for the report folder; the clock's when empty.
        std::function<QDate()> Today;
    };

    TfmEDIformat(FormStorage& storage, int language, Hooks hooks, QWidget* parent = nullptr);
    ~TfmEDIformat() override;

    // "EDI/ediformat_<language>.txt" of the interface language; English when it is missing.
    static QString HelpFileName(int language);

    void LoadBtClick();
    void SrcListChange();
    void sEdit1Change(const QString& value);
    bool SaveBtClick();
    void Button1Click();
    void SpeedButton1Click();
    void GenerateReportBtClick();
    void ReadModes();
    void ReadHelp();

    const EdiHeaderStore& Header() const { return header_; }
    const EdiReport::Result& LastResult() const { return lastResult_; }
    const NameValueMap& Modes() const { return modes_; }

    QTreeWidget SrcList;
    QPlainTextEdit sMemo1;
    QLineEdit sEdit1;
    QPushButton SaveBt{QStringLiteral("Save")};
    QPushButton GenerateReportBt{QStringLiteral("Generate report")};
    QPushButton Button1{QStringLiteral("Restore default")};
    QPushButton SpeedButton1{QStringLiteral("...")};
    QProgressBar sGauge1;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QString Folder() const;
    void Fail(const QString& message);

    FormStorage& storage_;
    Hooks hooks_;
    QString helpFile_;
    EdiHeaderStore header_;
    NameValueMap modes_;
    NameValueMap help_;
    std::unique_ptr<EditedFileWatch> modeWatch_;
    std::unique_ptr<EditedFileWatch> helpWatch_;
    EdiReport::Result lastResult_;
    bool filling_ = false;
};
