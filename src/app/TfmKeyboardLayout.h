#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <functional>
#include <optional>

// "Keyboard Layout": the layout the Name and QTH fields type in for the calls
// of an area of countries, the layout for the other areas, and the DXCC
// prefixes of the area.
class TfmKeyboardLayout : public QDialog {
    Q_OBJECT
public:
    TfmKeyboardLayout(const QStringList& layouts, const QStringList& prefixes, QWidget* parent = nullptr);

    QListWidget ListBox1; // the layout for the area
    QListWidget ListBox2; // the layout for the other areas
    QListWidget ValidDXCCList;
    QLineEdit DBEdit5; // the DXCC prefix to add
    QToolButton SpeedButton1;
    QToolButton SpeedButton3;
    QToolButton SpeedButton5; // "...": pick a country

    // Runs the country picker opened on the prefix given; the DXCC prefix
    // of the country chosen, nothing when cancelled. Plugged in by the caller.
    std::function<std::optional<QString>(const QString& preset)> PickCountry;

    void SpeedButton1Click();
    void SpeedButton3Click();
    void SpeedButton5Click();
    QStringList Prefixes() const;
};
