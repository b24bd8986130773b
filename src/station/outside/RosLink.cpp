/*
 * Follows a program's running state with the entry's mode and the connect button, one step per
 * poll.
 */
#include "station/outside/RosLink.h"

#include "platform/ProcessHelpers.h"

#include <QFileInfo>

#include <utility>

RosLink::RosLink(Entry entry, RunningCheck isRunning)
    : entry_(std::move(entry)), isRunning_(isRunning ? std::move(isRunning) : [](const QString& name) {
          return IsProgramRunning(name);
      }) {}

void RosLink::PollRos(const QString& rosPath) {
    // A path stored on Windows names its folders with backslashes.
    const QString program =
        QFileInfo(QString(rosPath).replace(u'\\', u'/')).fileName();
    // An empty path leaves no name to look for and counts as not running.
    if (!program.isEmpty() && isRunning_(program)) {
        const QString mode = entry_.Mode();
        // The old mode is saved before it is replaced. Later polls find "ROS" already set and skip
        // this, so the saved mode is not overwritten with "ROS".
        if (mode.trimmed().toUpper() != QLatin1String("ROS")) {
            entry_.SaveMode(mode);
            entry_.SetMode(QStringLiteral("ROS"));
        }
        entry_.SetConnectButton(true);
        return;
    }
    entry_.SetConnectButton(false);
    entry_.RefreshFromRig();
}
