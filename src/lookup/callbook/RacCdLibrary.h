#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The RAC CD-ROM's vendor library: the reply text for a call (lines of
// printable text), or nothing when the call is absent. No such library exists
// for this platform, so the chain's slot stays empty unless one is plugged in.
class RacCdLibrary {
public:
    virtual ~RacCdLibrary() = default;
    virtual std::optional<QByteArray> GetCallInfo(const QString& folder, const QString& call) = 0;
};
