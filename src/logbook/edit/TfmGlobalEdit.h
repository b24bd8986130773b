#pragma once

#include "data/log/LogTableWriter.h"
#include "logbook/edit/QsoGlobalEdit.h"

#include <QDialog>
#include <QList>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;
class SqlExecutor;

// "Global Edit": sets the chosen fields of every selected contact of one grid
// in one transaction. A field takes part only while its box is checked.
class TfmGlobalEdit : public QDialog {
    Q_OBJECT
public:
    // 1 the log grid, 2 the previous-contacts grid.
    TfmGlobalEdit(const SqlExecutor& logs, LogTableWriter writer, QList<qint64> keys, int sourceGrid,
                  QWidget* parent = nullptr);

    int SourceGrid() const { return sourceGrid_; }
    const QList<qint64>& Keys() const { return keys_; }
    // The contacts the last Apply changed.
    const QList<qint64>& Changed() const { return changed_; }

    QCheckBox* cbBand;
    QComboBox* cboxBand; // the caller fills it with the entry panel's bands
    QCheckBox* cbMode;
    QComboBox* cboxMode; // the caller fills it with the mode table
    QCheckBox* cbName;
    QLineEdit* eName;
    QCheckBox* cbQTH;
    QLineEdit* eQTH;
    QCheckBox* cbState;
    QLineEdit* eState;
    QCheckBox* cbState1;
    QLineEdit* eState1;
    QCheckBox* cbState2;
    QLineEdit* eState2;
    QCheckBox* cbState3;
    QLineEdit* eState3;
    QCheckBox* cbState4;
    QLineEdit* eState4;
    QCheckBox* cbQSLInfo;
    QLineEdit* eQSLInfo;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;

    // The edit the checked fields describe.
    QsoGlobalEdit Edit() const;
    // Writes the checked fields into every contact and ends with OK; nothing
    // checked does nothing; a failed write changes no contact and keeps the window open.
    void ApplyClick();

private:
    QCheckBox* AddRow(const QString& caption, QWidget* editor);
    QLineEdit* AddText(const char* name, QCheckBox*& box, const QString& caption);
    QComboBox* AddList(const char* name, QCheckBox*& box, const QString& caption);

    const SqlExecutor& logs_;
    LogTableWriter writer_;
    QList<qint64> keys_;
    int sourceGrid_;
    QList<qint64> changed_;
    QGridLayout* grid_ = nullptr;
};
