#pragma once

#include "logbook/grid/QslColorSettings.h"

// QSL colour settings whose colours all differ, so a test sees which one was taken.
inline QslColorSettings DistinctQslColors(bool newScheme) {
    QslColorSettings s;
    s.NewScheme = newScheme;
    s.CardLotwEqslColor = 2;
    s.CardColor = 3;
    s.LotwColor = 4;
    s.EqslColor = 5;
    s.CardLotwColor = 6;
    s.CardEqslColor = 7;
    s.LotwEqslColor = 8;
    s.ConfirmedColor = 9;
    s.ConfirmedSentColor = 10;
    s.EqslCallColor = 11;
    s.SentColor = 12;
    s.QueuedColor = 13;
    s.DoNotSendColor = 14;
    return s;
}
