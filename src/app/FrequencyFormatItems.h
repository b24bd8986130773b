#pragma once

#include "logbook/entry/BandSelector.h"

#include <QAction>
#include <QActionGroup>
#include <QObject>

#include <array>

class FormStorage;
class QMenu;

// The five radio items of "Freq format": how a rig frequency is written into
// the band field. The choice survives restarts in the main window's settings
// store, one "Checked" value per item; the first checked item counts.
class FrequencyFormatItems : public QObject {
    Q_OBJECT
public:
    explicit FrequencyFormatItems(QObject* parent = nullptr);

    QAction Freqformat1; // "Freq format 14.122.89", checked at first
    QAction Freqformat2; // "Freq format 14.12289"
    QAction Freqformat3; // "Freq format 14.122"
    QAction Freqformat4; // "Freq format 14"
    QAction Freqformat5; // "Freq format 14122.8"
    QActionGroup Group;

    // The "Freq format" submenu with the five items, in their order.
    QMenu* AddMenu(QMenu& parent);

    FrequencyFormat Checked() const;
    void Check(FrequencyFormat format);

    // Reads the stored choice of the window's settings; nothing stored keeps the first item.
    void Restore(const FormStorage& store, const QString& window);
    void Save(FormStorage& store, const QString& window) const;

signals:
    // The operator clicked an item.
    void FormatChosen(FrequencyFormat format);

private:
    // The items in menu order, beside the formats they stand for.
    std::array<QAction*, 5> items_;
};
