#pragma once

#include <QString>

// The QSL state of one log row, as the cell colouring reads it.
struct QslRowFlags {
    bool HasQslRec = false; // false for a row whose QSLRec is null: such a row is not coloured
    bool QslRec = false;
    bool LotwRec = false;
    bool EqslRec = false; // QSLReceQSLcc
    QString QslSentAdv;
    bool ValidDx = true;
};
