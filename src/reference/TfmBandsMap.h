#pragma once

#include "reference/BandTableStore.h"

#include <QDialog>

class ColorButton;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Bands manager": the 21 rows of the band table in a list whose rows can be
// edited in a panel and dragged into another order. OK stores the rows into
// the program's band table and writes the band and antenna files; Close
// leaves both as they were.
class TfmBandsMap : public QDialog {
    Q_OBJECT
public:
    explicit TfmBandsMap(QWidget* parent = nullptr);

    // The rows as now listed, in list order.
    std::vector<TNoteItem> Rows() const;
    // Why the files could not be written at the last OK; empty when they were.
    QString SaveError() const { return saveError_; }

    QTreeWidget* SrcList = nullptr;
    QWidget* EditPanel = nullptr;
    QLineEdit* _MHz = nullptr;
    QLineEdit* _KHz = nullptr;
    QLineEdit* _Meters = nullptr;
    QDoubleSpinBox* _FreqFrom = nullptr;
    QDoubleSpinBox* _FreqTo = nullptr;
    QCheckBox* _Statistic = nullptr;
    QCheckBox* _Telnet = nullptr;
    ColorButton* ColorDialog = nullptr;
    QPushButton* BitBtn4 = nullptr; // panel OK
    QPushButton* BitBtn5 = nullptr; // panel Cancel
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Close

public slots:
    void LoadBands();
    void StoreBands();
    void EditRow();
    void PanelOk();
    void PanelCancel();
    // Moves a row before another (after the last one when before is the row count).
    void MoveRow(int from, int before);

private:
    void ShowRow(QTreeWidgetItem* item, const TNoteItem& row);
    void ClosePanel();

    QString saveError_;
};
