#include "contest/DigitalContestSerial.h"

#include "core/FrequencyConversion.h"
#include "digimode/ModeCatalog.h"
#include "widgets/FormStorage.h"

#include <algorithm>

namespace {

const QString kSerialSection = QStringLiteral("MMvari1");

} // namespace

DigitalContestSerial::DigitalContestSerial(FormStorage& storage) : storage_(storage) {}

QString DigitalContestSerial::ChosenCounter(const QString& mode, const QString& bandText) const {
    if (storage_.ReadValue(kSerialSection, QStringLiteral("ALLModeContestCheck"), true).toBool())
        return QStringLiteral("AllModeContestNumber");
    if (storage_.ReadValue(kSerialSection, QStringLiteral("CurrentModeContestCheck"), false).toBool()) {
        // Counted by the mode's place in the modem's mode list.
        switch (ModeCatalog::IndexOf(mode)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return QStringLiteral("AllModeContestNumber");
        case 4:
            return QStringLiteral("BPSKModeContestNumber");
        case 5:
        case 6:
            return QStringLiteral("RTTYModeContestNumber");
        case 7:
        case 8:
            return QStringLiteral("MFSKModeContestNumber");
        }
        return {};
    }
    if (storage_.ReadValue(kSerialSection, QStringLiteral("CurrentBandContestCheck"), false).toBool()) {
        const QString band = FrequencyToBandName(bandText).toUpper();
        for (const char* counted : {"160M", "80M", "40M", "20M", "15M", "10M"})
            if (band == QLatin1String(counted))
                return band.chopped(1) + QLatin1String("ContestNumber");
    }
    return {};
}

QString DigitalContestSerial::Shown(int serial) {
    return QString::number(serial).rightJustified(3, QLatin1Char('0'));
}

QString DigitalContestSerial::Update(bool advance, bool contestMode, bool numberUsed, const QString& mode,
                                     const QString& bandText) {
    const QString counter = ChosenCounter(mode, bandText);
    if (!counter.isEmpty())
        serial_ = storage_.ReadValue(kSerialSection, counter, 1).toInt();
    serial_ = std::max(1, serial_);
    if (advance) {
        if (contestMode && numberUsed)
            ++serial_;
        if (!counter.isEmpty())
            storage_.SaveValue(kSerialSection, counter, serial_);
    }
    return Shown(serial_);
}

void DigitalContestSerial::StoreTyped(const QString& text, const QString& mode, const QString& bandText) {
    const QString counter = ChosenCounter(mode, bandText);
    if (counter.isEmpty())
        return;
    bool ok = false;
    const int typed = text.trimmed().toInt(&ok);
    storage_.SaveValue(kSerialSection, counter, ok ? std::max(1, typed) : 1);
}
