#pragma once

#include "logbook/formats/text/TextColumnTemplate.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <functional>

class FormStorage;

// "Import from text file": the operator loads a text log with fixed columns,
// marks each column with the mouse and names its field from the menu. The
// marks form a template kept in a .pos file; "Export to Adif file" turns
// every line into an ADIF record, and the ADIF import reads the file into
// the log.
class TfmImportFromTextFile : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // Shows a written file in the desktop's viewer; QDesktopServices when empty.
        std::function<void(const QString& path)> OpenFile;
        // The ADIF import of the written file into the current log.
        std::function<void(const QString& adifFile)> ImportAdif;
        // Asks for a template file to write; empty when the operator cancels.
        std::function<QString()> AskTemplateName;
        // Tells the operator what went wrong.
        std::function<void(const QString& message)> ShowError;
    };

    TfmImportFromTextFile(FormStorage& storage, Hooks hooks, QWidget* parent = nullptr);
    ~TfmImportFromTextFile() override;

    void LoadTextFile();
    void LoadTemplate();
    void SaveTemplate();
    void NewTemplate();
    // "Export to Adif file": the ADIF file and the file of rejected lines
    // beside the text file, then the ADIF import of what was written.
    void ConvertToAdif();

    // The selection of the text view as a column: start (from 1) and length.
    void MarkSelection();
    // A menu item chosen for the marked column.
    void ChooseField(const QString& field, const QString& format = {});

    QList<TextColumn> Columns() const;
    void SetColumns(const QList<TextColumn>& columns);

    // The files written by the last conversion; empty when none.
    QString LastAdifFile() const { return lastAdifFile_; }
    QString LastErrorFile() const { return lastErrorFile_; }

    QLineEdit fneFilename;
    QLineEdit fneFilenameTemplate;
    QPushButton btLoad{QStringLiteral("Load a text file")};
    QPushButton btLoadTemplate{QStringLiteral("Load a template")};
    QPushButton btNewtemplate{QStringLiteral("New template")};
    QPushButton btSaveTemplate{QStringLiteral("Save template")};
    QPushButton btInport{QStringLiteral("Export to Adif file")};
    QPlainTextEdit Memo;
    QStandardItemModel ImportTable;
    QTableView ImportGrid;
    QMenu FieldMenu;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFieldMenu();
    void Browse(QLineEdit& edit, const QString& filter);
    void ShowFile(const QString& path);
    void Fail(const QString& message);

    FormStorage& storage_;
    Hooks hooks_;
    int markFrom_ = 0;
    int markLength_ = 0;
    QString lastAdifFile_;
    QString lastErrorFile_;
};
