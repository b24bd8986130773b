/*
 * Loads a named table from the data folder and falls back to the shipped copy, reporting through
 * the result whether the user's own file was at fault.
 */
#include "reference/ShippedTable.h"

#include "platform/DataFolder.h"

#include <QFileInfo>

namespace ShippedTable {

QString ShippedPath(const QString& name) {
    QString relative = name;
    // SharePath() must end with a separator, as none is added here.
    relative.replace('\\', '/');
    return DataFolder::SharePath() + relative;
}

// The loader may run twice, so a failed run should leave nothing behind.
bool Load(const QString& name, const Loader& load, QString* error) {
    const QString user = DataFolder::Resolve(name);
    QString problem;
    if (QFileInfo::exists(user)) {
        if (load(user, &problem))
            return true;
        if (problem.isEmpty())
            problem = QStringLiteral("the file cannot be read");
        // Messages of the XML reader end with a full stop; the reason goes on after it.
        if (problem.endsWith('.'))
            problem.chop(1);
    }
    const QString shipped = ShippedPath(name);
    const bool userFailed = !problem.isEmpty();
    // When both paths name the same file, a second read is pointless. With no file in either place
    // problem is empty, and the result is true although nothing was loaded.
    if (!QFileInfo::exists(shipped) || QFileInfo(shipped) == QFileInfo(user)) {
        if (error)
            *error = problem;
        return !userFailed;
    }
    QString shippedProblem;
    if (!load(shipped, &shippedProblem)) {
        if (error)
            *error =
                userFailed
                    ? problem + QStringLiteral("; the shipped copy %1 cannot be read either: %2")
                                    .arg(shipped, shippedProblem)
                    : QStringLiteral("the shipped copy %1 cannot be read: %2").arg(shipped, shippedProblem);
        return false;
    }
    if (error)
        *error = userFailed ? problem + QStringLiteral("; the shipped copy is used instead") : QString();
    // False here still means the shipped data was loaded.
    return !userFailed;
}

} // namespace ShippedTable
