#pragma once

#include "lookup/DxccWorkedStatus.h"

#include <QString>

#include <functional>

// What the worked-status display under the entry shows for a call: the award
// label's text, the new-country, new-mode, new-band and confirm images, and
// the light Qinfo in one of the two legend colours.
struct WorkedStatusView {
    enum class Light {
        Hidden,
        NewCountryInBandMode, // Shape2's colour, "A new country in BM"
        QslNeeded,            // Shape1's colour, "QSL is needed"
    };

    QString DiplomLabel;
    DxccWorkedStatus::Marks Marks;
    Light Qinfo = Light::Hidden;

    bool operator==(const WorkedStatusView&) const = default;

    // The display for the status of the call's country (dxPrefix as the entry
    // shows it). confirmed is asked only when the country was worked on this
    // band and mode or apart, and showQslInfo is on.
    static WorkedStatusView For(const QString& call, const QString& dxPrefix, int status, int worked,
                                bool showQslInfo, const std::function<bool()>& confirmed);
};
