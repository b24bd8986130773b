#pragma once

#include "widgets/FormStorage.h"

#include <QString>

// The form-storage keys the transmit side reads and writes: the digital
// window's own values and the main window's.
namespace TransmitStores {
inline const QString Digital = QStringLiteral("MMvari1");
inline const QString Main = QStringLiteral("TfmEditNewQso");

// The Icom RF power stored for the kind of transmission: the rig's own modes
// (CW, SSB) keep one level, the digital modes another.
inline int RfPower(const FormStorage& storage, bool rigMode) {
    return rigMode ? storage.ReadValue(Main, QStringLiteral("RFPowerCW_SSB"), 0).toInt()
                   : storage.ReadValue(Digital, QStringLiteral("RFPower"), 0).toInt();
}
} // namespace TransmitStores
