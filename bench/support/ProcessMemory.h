#pragma once

#include <QByteArray>

// Resident memory of this process from /proc/self/status, in MB: "VmRSS"
// now, "VmHWM" its peak since the start or the last ResetPeakMemory.
double ProcessMemoryMb(const QByteArray& field);
// Starts the peak ("VmHWM") over from the present size.
void ResetPeakMemory();
