#pragma once

#include <QString>

// The QSL colour choices of the log grids, as kept in the main window's
// settings store (stored value names in the comments). Colours are COLORREF
// integers; the defaults are the shipped ones.
struct QslColorSettings {
    bool NewScheme = false;           // "QSLGridColorNewShema"
    int TransparentColor = 16777215;  // "QSLGridTransparentColor": stands for the grid colour
    QString ReceivedColumn = "QSL";   // "cbbAColumnNaleQSL" (scheme 1)
    QString SentColumn = "QSLs";      // "cbbAColumnNaleQSLs": a column or "ALL" (scheme 1)
    int CardLotwEqslColor = 16777215; // "QSLGridColor2"
    int CardColor = 16777215;         // "QSLGridColor3"
    int LotwColor = 16777215;         // "QSLGridColor4"
    int EqslColor = 16777215;         // "QSLGridColor5"
    int CardLotwColor = 16777215;     // "QSLGridColor6"
    int CardEqslColor = 16777215;     // "QSLGridColor7"
    int LotwEqslColor = 16777215;     // "QSLGridColor8"
    int ConfirmedColor = 16711935;    // "QSLGridColor9" (older scheme)
    int ConfirmedSentColor = 65280;   // "QSLGridColor10" (older scheme)
    int EqslCallColor = 65535;        // "QSLGridColor11" (older scheme)
    int SentColor = 16776960;         // "QSLGridColorSent"
    int QueuedColor = 32768;          // "QSLGridColorQueued"
    int DoNotSendColor = 255;         // "QSLGridColorSentDonotsend"

    bool operator==(const QslColorSettings&) const = default;
};
