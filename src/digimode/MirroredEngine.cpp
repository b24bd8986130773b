/*
 * Answers the mode list from ModeCatalog and copies wave samples between the caller's buffers.
 */
#include "digimode/MirroredEngine.h"

#include "digimode/ModeCatalog.h"

#include <algorithm>

int MirroredEngine::wModeMax() const { return int(ModeCatalog::Modes().size()); }

QString MirroredEngine::ModeList(int i) const
{
    const QStringList names = ModeCatalog::Names();
    // An index outside the list gives an empty string.
    return i >= 0 && i < names.size() ? names[i] : QString();
}

void MirroredEngine::CopyWave(int* dest, const int* source, int count)
{
    if (dest && source && count > 0)
        std::copy(source, source + count, dest);
}
