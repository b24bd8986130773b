/*
 * Appends a finished line to the receive log, or does nothing while logging is off.
 */
#include "digimode/window/ReceiveLogWriter.h"

#include "core/FileHelpers.h"

void ReceiveLogWriter::WriteLine(const QString& line) const
{
    if (Enabled)
        AppendToRxLog(line, QStringLiteral("RxLog"), Clock());
}
