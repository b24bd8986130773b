#include "station/rig/BandMemories.h"

#include "widgets/FormStorage.h"

namespace {

const QString kWindow = QStringLiteral("TfmOmniRig");

QString ValueName(int number) {
    return QStringLiteral("freq%1").arg(number);
}

} // namespace

const std::array<BandMemories::Band, 14>& BandMemories::Bands() {
    static const std::array<Band, 14> bands = {{
        {1, "1.8 ", 1800, 1800000},
        {2, "3.5 ", 3500, 3500000},
        {3, "7 ", 7000, 7000000},
        {4, "10 ", 10000, 10100000},
        {5, "14 ", 14000, 14070000},
        {6, "18 ", 18000, 18068000},
        {7, "21 ", 21000, 21070000},
        {8, "24 ", 24000, 24890000},
        {9, "28 ", 28000, 28000000},
        {10, "50 ", 50000, 50070000},
        {11, "70", 70000, 70000000},
        {12, "144", 144000, 144000000},
        {13, "432", 432000, 432000000},
        {14, "1200", 1200000, 1200000000},
    }};
    return bands;
}

int BandMemories::NumberOfKey(const QString& khzText) {
    bool ok = false;
    const int key = khzText.trimmed().toInt(&ok);
    if (!ok)
        return 0;
    for (const Band& band : Bands())
        if (band.KeyKhz == key)
            return band.Number;
    return 0;
}

BandMemories::BandMemories(FormStorage& storage) : storage_(storage) {}

int BandMemories::Memory(int number) const {
    if (number < 1 || number > 14)
        return 0;
    return storage_.ReadValue(kWindow, ValueName(number), Bands()[number - 1].DefaultHz).toInt();
}

void BandMemories::Store(int number, int hz) {
    if (number < 1 || number > 14 || hz <= 0)
        return;
    storage_.SaveValue(kWindow, ValueName(number), hz);
}
