#include "digimode/window/WaterfallPaletteStore.h"

#include "data/settings/TIni.h"
#include "digimode/WaterfallPalette.h"

namespace {

const QString kSection = QStringLiteral("fmMMvari");
constexpr int kColourIndexes[] = {1, 6, 7, 8, 9, 10, 11};

QString LevelKey(int i) { return QStringLiteral("SwWaterLevel%1").arg(i); }
QString ColourKey(int i) { return QStringLiteral("ColorWater%1").arg(i); }

} // namespace

namespace WaterfallPaletteStore {

void LoadLastPalette(const TIni& ini, WaterfallPalette& palette)
{
    for (int i = 0; i < 6; ++i)
        palette.WaterLevel[size_t(i)] = ini.ReadInteger(kSection, LevelKey(i), palette.WaterLevel[size_t(i)]);
    for (const int i : kColourIndexes)
        palette.WaterColor[size_t(i)] = ini.ReadInteger(kSection, ColourKey(i), palette.WaterColor[size_t(i)]);
}

void SavePalette(const TIni& ini, const WaterfallPalette& palette)
{
    for (int i = 0; i < 6; ++i)
        ini.WriteInteger(kSection, LevelKey(i), palette.WaterLevel[size_t(i)]);
    for (const int i : kColourIndexes)
        ini.WriteInteger(kSection, ColourKey(i), palette.WaterColor[size_t(i)]);
}

} // namespace WaterfallPaletteStore
