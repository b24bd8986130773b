#pragma once

#include <QDialog>

class QPlainTextEdit;

// A small modal editor of one text file of the data folder (a list, one entry
// a line). Save writes the file whole (UTF-8) and closes; a file that cannot
// be written keeps its old contents and the editor says why.
class TextFileEditor : public QDialog {
    Q_OBJECT
public:
    explicit TextFileEditor(const QString& path, QWidget* parent = nullptr);

    QPlainTextEdit* Text;

    // Writes the text and closes with OK; false (the editor stays) when the file cannot be written.
    bool SaveClick();
    // The reason of the last failed save.
    QString LastError() const { return error_; }

private:
    QString path_;
    QString error_;
};
