#pragma once

#include "logbook/maintenance/CallValueList.h"

#include <QByteArray>
#include <QString>
#include <optional>

class ProgressSink;

// The RDA district list ("rda.txt": lines call "=" district) fetched once for
// a run, checked before anything uses it: no reply, an error status, an HTML
// page or lines of another form are refused with a message and leave the
// saved copy as it was. The download runs on a worker thread while the job
// waits through its progress window.
class RdaListDownload {
public:
    // Fetches url; on success saves the reply as savePath and returns the list.
    static std::optional<CallValueList> Fetch(const QString& url, const QString& savePath,
                                              ProgressSink& progress, QString* error);
    // Whether a reply body is such a list; why not in *reason.
    static bool IsDistrictList(const QString& text, QString* reason);
};
