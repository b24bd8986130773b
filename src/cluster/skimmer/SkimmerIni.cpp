#include "cluster/skimmer/SkimmerIni.h"

#include "data/settings/TIni.h"

namespace SkimmerIni {

bool PrepareCwSkimmerIni(const QString& programPath, int port) {
    TIni ini;
    ini.SetFilename(programPath);
    const QString section = QLatin1String(Section);
    const std::pair<const char*, int> wanted[] = {{"TelnetSrvEnabled", 1}, {"AllowAnn", 1}, {"Port", port}};
    bool written = true;
    for (const auto& [key, value] : wanted) {
        if (ini.ReadInteger(section, QLatin1String(key), 0) != value)
            written = ini.WriteInteger(section, QLatin1String(key), value) && written;
    }
    return written;
}

} // namespace SkimmerIni
