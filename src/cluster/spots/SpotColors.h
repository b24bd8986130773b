#pragma once

#include <QColor>

// The colours of the spot grids, as the operator chose them.
struct SpotColors {
    QColor GridFont;                            // default text; none: the grid's own text colour
    QColor NewCall = QColor(255, 0, 0);         // call never worked on this band and mode
    QColor NewCountry = QColor(0, 0, 255);      // new country
    QColor NewOnBandOrMode = QColor(0, 128, 0); // country new on this band or mode
    QColor QslNeeded = QColor(255, 0, 255);     // legend "QSL is needed"
    QColor NewInBandMap = QColor(0, 255, 0);    // legend "A new country in BM"
    bool ShowStatusColor = true;                // "Show the color of the status of the call sign"
    bool ShowQslInfo = true;                    // "Show the QSL info"
};
