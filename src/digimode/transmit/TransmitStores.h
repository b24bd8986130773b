#pragma once

#include <QString>

// The form-storage keys the transmit side reads and writes: the digital
// window's own values and the main window's.
namespace TransmitStores {
inline const QString Digital = QStringLiteral("MMvari1");
inline const QString Main = QStringLiteral("TfmEditNewQso");
} // namespace TransmitStores
