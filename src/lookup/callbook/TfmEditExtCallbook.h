#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// One outside call-book database: its title and its file. Choosing a file
// puts its name into the title.
class TfmEditExtCallbook : public QDialog {
    Q_OBJECT
public:
    explicit TfmEditExtCallbook(QWidget* parent = nullptr);

    QLineEdit edTitle;
    QLineEdit edProgramm;
    QPushButton Browse{QStringLiteral("...")};

    // The file chosen in the file dialog (empty when cancelled).
    void FileChosen(const QString& path);
    // The filter of the file dialog: which databases this machine can search.
    static QString FileFilter();
};
