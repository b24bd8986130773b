#include "lookup/WorkedStatusView.h"

WorkedStatusView WorkedStatusView::For(const QString& call, const QString& dxPrefix, int status, int worked,
                                       bool showQslInfo, const std::function<bool()>& confirmed) {
    WorkedStatusView view;
    if (worked == 1)
        view.Qinfo = Light::NewCountryInBandMode;
    else if (status != DxccWorkedStatus::NewCountry && showQslInfo && !(confirmed && confirmed()))
        view.Qinfo = Light::QslNeeded;
    view.Marks = DxccWorkedStatus::MarksFor(status);
    const QString text = DxccWorkedStatus::WorkedStatusText(QStringLiteral("DXCC"), dxPrefix, status);
    // Line feed before carriage return: the label's own line ending.
    if (!text.isEmpty())
        view.DiplomLabel = text + QStringLiteral("\n\r");
    if (!view.DiplomLabel.trimmed().isEmpty())
        view.DiplomLabel = call + QStringLiteral("\n\r") + view.DiplomLabel;
    return view;
}
