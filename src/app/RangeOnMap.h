#pragma once

#include <QDate>

class MainWindowHost;
struct MainWindowState;

// The range dialog's "Dx Atlas": the newest station of each main prefix of
// the date range as labelled points on the world map, shown in the map
// window when the main window shows no map. Invalid dates are not set.
void ShowRangeOnDxAtlas(MainWindowHost& host, MainWindowState& windowState, const QDate& from,
                        const QDate& to);
