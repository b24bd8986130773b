#pragma once

#include "station/automation/ExtUtilFile.h"

#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

class TfmExtutilEdit;

// The Tools menu's programs, sorted by title. Closing the window in any way
// writes the list to the file it was read from.
class TfmExternalUtilsForm : public QDialog {
    Q_OBJECT
public:
    explicit TfmExternalUtilsForm(QString filePath, QWidget* parent = nullptr);

    QTreeWidget SrcList;
    QPushButton btAdd{QStringLiteral("Add...")};
    QPushButton btEdit{QStringLiteral("Edit...")};
    QPushButton btRemove{QStringLiteral("Remove")};
    QPushButton btClose{QStringLiteral("&Close")};

    // How the item dialog and the question are shown; a test answers them.
    std::function<int(QDialog&)> ExecModal = [](QDialog& dialog) { return dialog.exec(); };
    std::function<bool(const QString&)> Confirm;

    QList<ExtUtilRecord> Records() const;
    void done(int result) override;

    void AddClick();
    void EditClick();
    void RemoveClick();

signals:
    void SaveFailed(const QString& error);

private:
    void SetRow(QTreeWidgetItem& row, const ExtUtilRecord& record);
    bool RunItemDialog(TfmExtutilEdit& dialog, QTreeWidgetItem& row);

    QString filePath_;
};
