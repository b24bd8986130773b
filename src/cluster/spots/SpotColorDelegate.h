#pragma once

#include "cluster/spots/SpotColors.h"

#include <QStyledItemDelegate>

class TBandTable;

// Colours a spot grid's cells from the row's own values (the model's status
// roles): text by band, the call by its worked mark and country status, the
// status cell's background by the confirmation. No database is asked.
class SpotColorDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    SpotColorDelegate(const TBandTable& bands, int callColumn, int statusColumn, QObject* parent = nullptr);

    const SpotColors& Colors() const { return colors_; }
    void SetColors(const SpotColors& colors) { colors_ = colors; }

    // The text colour, font and background of a cell, as paint uses them.
    struct CellStyle {
        QColor Text;
        bool Bold = false;
        bool Underline = false;
        QColor Background; // invalid: none
    };
    CellStyle StyleOf(const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const TBandTable& bands_;
    int callColumn_;
    int statusColumn_;
    SpotColors colors_;
};
