#pragma once

#include <QString>

#include <array>

// The texts and click regions of the digital-mode window's status bar,
// without widgets. Panels: 0 transmit, 1 receive carrier, 2 transmit carrier,
// 3 S/N and S reading, 4 mode, 5 AFC, 6 NET, 7 AutoCQ, 8 CW speed.
namespace StatusPanels {

inline constexpr int kCount = 9;
// Widths at 96 pixels per inch.
inline constexpr std::array<int, kCount> kWidths = {50, 70, 70, 100, 50, 25, 25, 60, 50};
// Panels 5 and 6 while their function is on (COLORREF).
inline constexpr int kOnColour = 0x848200;

// "S1".."S9", and above 54 dB "S9+10", "S9+20", ...
QString SReading(int sn);
// "S/N=54dB S9".
QString SnText(int sn);
// The panel a click at x falls into, strictly inside its borders; -1 for none.
int PanelAt(int x, int left, const std::array<int, kCount>& widths);
// The AFC switch as a click leaves it: 0 and 1 swap, anything else stays.
int ToggledAfc(int value);

} // namespace StatusPanels
