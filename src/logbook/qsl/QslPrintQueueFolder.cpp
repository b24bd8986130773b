#include "logbook/qsl/QslPrintQueueFolder.h"

#include "core/CallsignRules.h"
#include "core/QsoRecord.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kExtension = QStringLiteral(".qpq");

// A name part never reaches another folder.
QString NamePart(const QString& text) {
    QString part = text;
    part.replace(QLatin1Char('/'), QLatin1Char('-'));
    return part.trimmed();
}

} // namespace

QString QslPrintQueueFolder::PathIn(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("PrintQueue"));
}

QString QslPrintQueueFolder::BaseName(const QsoRecord& qso, bool sortByManager) {
    QString addressee;
    const QString manager = qso.QSLManager.trimmed();
    if (IsValidCallsign(manager))
        addressee = sortByManager ? GetWpxPrefix(manager) : QString();
    else
        addressee = qso.MainPrefix;
    const QString via = qso.QSL_SENT_VIA.trimmed().toUpper();
    const QString route = via == QLatin1String("D") || via == QLatin1String("M") ? via : QStringLiteral("B");
    return route + QLatin1Char('_') + NamePart(addressee) + QLatin1Char('-') + NamePart(qso.CallSign);
}

QString QslPrintQueueFolder::ChainName(const QString& base, int index) {
    return index == 0 ? base + kExtension : base + QLatin1Char('_') + QString::number(index) + kExtension;
}

QString QslPrintQueueFolder::FilePath(const QString& name) const {
    return QDir(path_).filePath(name);
}

bool QslPrintQueueFolder::Ensure(QString* error) const {
    if (QDir(path_).exists() || QDir().mkpath(path_))
        return true;
    if (error)
        *error = QStringLiteral("Cannot create ") + QDir::toNativeSeparators(path_);
    return false;
}

int QslPrintQueueFolder::ChainLength(const QString& base) const {
    int n = 0;
    while (QFileInfo::exists(FilePath(ChainName(base, n))))
        ++n;
    return n;
}

QStringList QslPrintQueueFolder::Files() const {
    return QDir(path_).entryList({QStringLiteral("*") + kExtension}, QDir::Files, QDir::Name);
}

bool QslPrintQueueFolder::ReadLines(const QString& path, QStringList& lines, QString* error) {
    lines.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // The last line break ends the last line; it starts none.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return true;
}

bool QslPrintQueueFolder::WriteLines(const QString& path, const QStringList& lines, QString* error,
                                     Durable durable) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    // Not a ".qpq" name: a label program that takes the folder's queue files never sees it half written.
    const QString temporary = path + QStringLiteral(".tmp");
    QFile file(temporary);
    const auto fail = [&](const QString& reason) {
        file.close();
        QFile::remove(temporary);
        if (error)
            *error = CannotWriteText(QDir::toNativeSeparators(path), reason);
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(file.errorString());
    if (durable == Durable::Now && ::fsync(file.handle()) != 0)
        return fail(qt_error_string(errno));
    file.close();
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(qt_error_string(errno));
    return true;
}

bool QslPrintQueueFolder::Sync(QString* error) const {
    const int folder = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = folder >= 0 && ::syncfs(folder) == 0;
    const int reason = errno;
    if (folder >= 0)
        ::close(folder);
    if (!synced && error)
        *error = CannotWriteText(QDir::toNativeSeparators(path_), qt_error_string(reason));
    return synced;
}
