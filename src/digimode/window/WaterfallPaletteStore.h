#pragma once

class TIni;
class WaterfallPalette;

// The waterfall palette in the settings file, section "fmMMvari": levels
// "SwWaterLevel0".."SwWaterLevel5" and colours "ColorWater1", "ColorWater6"..
// "ColorWater11". A missing key keeps (and writes back) the palette's value.
namespace WaterfallPaletteStore {

void LoadLastPalette(const TIni& ini, WaterfallPalette& palette);
void SavePalette(const TIni& ini, const WaterfallPalette& palette);

} // namespace WaterfallPaletteStore
