#pragma once

#include <QDateTime>
#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class FormStorage;
struct LogConfig;

// "VHF Report": the paper report of a VHF contest. The operator's data fill
// the placeholders of the report template, the contacts of the open log fill
// its table, and the report is written as an ODT document and a PDF in
// VHFReport/ of the data folder, then opened in the desktop's word processor.
class TfmVHFReport : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        std::function<std::optional<LogConfig>()> CurrentLog;
        std::function<void(const QString& path)> OpenFile;
        std::function<void(const QString& text)> ShowError;
        // The local time in the file names; the clock's when empty.
        std::function<QDateTime()> Now;
    };

    TfmVHFReport(FormStorage& storage, Hooks hooks, QWidget* parent = nullptr);
    ~TfmVHFReport() override;

    // Builds the report; true when both files were written.
    bool BitBtn3Click();

    // The files the last report was written to.
    QString LastOdt() const { return lastOdt_; }
    QString LastPdf() const { return lastPdf_; }

    std::array<std::unique_ptr<QLineEdit>, 10> E; // E0 (title) to E9
    QPushButton BitBtn3{QStringLiteral("Create the report")};
    QProgressBar ProgressBar1;

private:
    void Fail(const QString& message);

    FormStorage& storage_;
    Hooks hooks_;
    QString lastOdt_;
    QString lastPdf_;
};
