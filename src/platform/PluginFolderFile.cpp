/*
 * Vets the bare name first and the resolved location second, returning a path only when both pass.
 */
#include "platform/PluginFolderFile.h"

#include <QDir>
#include <QFileInfo>

QString PluginFolderFile(const QString& folder, const QString& fileName) {
    if (fileName.isEmpty() || fileName != QFileInfo(fileName).fileName() || fileName == QLatin1String(".") ||
        fileName == QLatin1String("..") || fileName.contains(QLatin1Char('\\')))
        return {};
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return {};
    const QString resolved = QFileInfo(QDir(canonicalFolder).filePath(fileName)).canonicalFilePath();
    // Both sides are canonical, so a link inside the folder that leads to a file elsewhere shows a
    // different parent folder and is refused.
    if (resolved.isEmpty() || !QFileInfo(resolved).isFile() || QFileInfo(resolved).absolutePath() != canonicalFolder)
        return {};
    return resolved;
}
