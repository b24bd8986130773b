#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A contact ROS copies to the clipboard: "ROS:" and ADIF items (CALL, NAME,
// QTH, GRIDSQUARE, RST_SENT, RST_RCVD, QSL_VIA, FREQ in MHz, SAVE).
struct RosClipboardRecord {
    QStringList Values; // NAME=value lines with upper-case names, as the call analysis applies them
    QString Call;       // trimmed; empty when the record has none
};

// Nothing for a text that does not begin with "ROS:".
std::optional<RosClipboardRecord> ReadRosClipboardRecord(const QString& text);
