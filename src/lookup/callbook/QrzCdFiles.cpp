/*
 * Finds a call's line on the QRZ CD without reading the whole data file. QrzCdLookup() turns the
 * call into its display form and that into a sort key, looks for the CD folder anew, loads the
 * index if the folder has changed and searches the keys. The position found, times the block
 * length, tells where to read the data file. The key only picks the place; the line itself is
 * recognised by the display form.
 */
#include "lookup/callbook/QrzCdFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include <algorithm>

namespace {

constexpr int kHeaderSize = 48;
constexpr int kEntrySize = 6;
constexpr qint64 kLookBehind = 10000;
// No block of a sound index comes near this.
constexpr qint64 kMaxRead = 4 * 1024 * 1024;

// The entry of dir whose name matches name ignoring case; empty when none.
QString ChildIgnoringCase(const QString& dir, const QString& name) {
    // File names are compared entry by entry because the file system may tell upper from lower
    // case, while the names on the disc may be written either way.
    const QDir folder(dir);
    if (!folder.exists())
        return {};
    for (const QString& entry : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    return {};
}

// Empty when neither variable is set; DefaultSearchFolders() then leaves out the two per-user
// places.
QString UserName() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    return user;
}

// Sorted by name, so the search order is steady; a parent that does not exist gives an empty list.
QStringList SubFolders(const QString& parent) {
    QStringList result;
    const QDir dir(parent);
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        result << dir.filePath(entry);
    return result;
}

} // namespace

QrzCdFiles::QrzCdFiles(std::function<QStringList()> folders) : folders_(std::move(folders)) {}

QString QrzCdFiles::QrzDisplayCall(const QString& call) {
    // "Q1ABC" becomes "Q 1ABC". "AB1CD" stays as it is because its second character is no digit,
    // and "Q12AB" because its third is one.
    if (call.size() >= 3 && call[1].isDigit() && !call[2].isDigit())
        return call.left(1) + QLatin1Char(' ') + call.mid(1);
    return call;
}

// "Q 1ABC" gives "ABC1Q " and "AB1CD" gives "CD 1AB". The key is 6 characters long for any text,
// and only the first 6 characters of the text count, so "AB1CDE" and "AB1CDEF" share a key.
QByteArray QrzCdFiles::QrzIndexKey(const QString& text) {
    // The padding also keeps s[2] in range for short or empty texts.
    QByteArray s = text.left(6).toLatin1().leftJustified(6, ' ');
    if (!QChar::fromLatin1(s[2]).isDigit())
        s.insert(1, ' ');
    // s holds 6 or 7 characters: suffix (last 3), digit (third), prefix (first 2).
    return s.right(3) + s.mid(2, 1) + s.left(2);
}

QStringList QrzCdFiles::DefaultSearchFolders(const QString& operatorFolder) {
    QStringList folders;
    if (!operatorFolder.trimmed().isEmpty())
        folders << operatorFolder.trimmed();
    const QString user = UserName();
    if (!user.isEmpty()) {
        folders << SubFolders(QStringLiteral("/media/") + user);
        folders << SubFolders(QStringLiteral("/run/media/") + user);
    }
    folders << SubFolders(QStringLiteral("/mnt"));
    return folders;
}

QString QrzCdFiles::FindQrzCdFolder() const {
    for (const QString& root : folders_ ? folders_() : QStringList()) {
        // The operator may name the "callbk" folder itself or the medium holding it.
        QStringList candidates{ChildIgnoringCase(root, QStringLiteral("callbk"))};
        if (QFileInfo(root).fileName().compare(QStringLiteral("callbk"), Qt::CaseInsensitive) == 0)
            candidates.prepend(root);
        for (const QString& folder : candidates) {
            if (folder.isEmpty())
                continue;
            // A folder with only one of the two files is passed over and the search goes on.
            if (!ChildIgnoringCase(folder, QStringLiteral("callbkc.dat")).isEmpty() &&
                !ChildIgnoringCase(folder, QStringLiteral("callbkc.idx")).isEmpty())
                return QDir(folder).absolutePath() + QLatin1Char('/');
        }
    }
    return {};
}

// The new index replaces the old one only at the very end, so a load that throws leaves the
// earlier index whole and is tried again at the next call.
void QrzCdFiles::LoadIndex(const QString& folder) {
    if (index_.folder == folder)
        return;
    QFile file(ChildIgnoringCase(folder, QStringLiteral("callbkc.idx")));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error((QStringLiteral("The QRZ CD index %1 cannot be read: %2")
                                      .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()))
                                     .toStdString());
    const QByteArray bytes = file.readAll();
    if (bytes.size() < kHeaderSize)
        throw std::runtime_error(
            (QStringLiteral("The QRZ CD index %1 is too short.").arg(file.fileName())).toStdString());
    bool ok = false;
    // The block length is decimal text in bytes 16 to 23, inside the header whose size was checked
    // above.
    const qint64 length = bytes.mid(16, 8).trimmed().toLongLong(&ok);
    if (!ok || length <= 0)
        throw std::runtime_error(
            (QStringLiteral("The QRZ CD index %1 holds no block length.").arg(file.fileName()))
                .toStdString());
    Index index;
    index.folder = folder;
    index.blockLength = length;
    // A remainder shorter than an entry is ignored: a file of 64 bytes gives 2 keys, and its last
    // 4 bytes are left over.
    for (qsizetype at = kHeaderSize; at + kEntrySize <= bytes.size(); at += kEntrySize)
        index.keys << QrzIndexKey(QString::fromLatin1(bytes.mid(at, kEntrySize).trimmed()));
    index_ = std::move(index);
}

QString QrzCdFiles::QrzCdLookup(const QString& call) {
    const QString display = QrzDisplayCall(call);
    const QByteArray key = QrzIndexKey(display);
    const QString folder = FindQrzCdFolder();
    if (folder.isEmpty())
        return {};
    LoadIndex(folder);

    // Entries before the first whose key is not below the call's.
    const auto first = std::lower_bound(index_.keys.cbegin(), index_.keys.cend(), key);
    // The binary search needs ascending keys. They are used in file order and not sorted here, so
    // QrzIndexKey() must keep to the order of the index.
    const qint64 count = first - index_.keys.cbegin();

    QFile data(ChildIgnoringCase(folder, QStringLiteral("callbkc.dat")));
    if (!data.open(QIODevice::ReadOnly))
        throw std::runtime_error((QStringLiteral("The QRZ CD data file %1 cannot be read: %2")
                                      .arg(QDir::toNativeSeparators(data.fileName()), data.errorString()))
                                     .toStdString());
    const qint64 size = data.size();
    // The block and the bytes before it; a call before the first entry starts
    // at the beginning, and a damaged index (a block length or a count beyond
    // the file) reads the file's end rather than past it.
    const qint64 window = std::min(index_.blockLength + kLookBehind, kMaxRead);
    // With a block length of 20000 and a count of 5, the window is 30000 and the read starts at
    // 90000, 10000 before the block. In a file of only 100000 bytes the start is pulled back to
    // 70000. The inner max keeps the upper bound from falling below 0 when the file is smaller
    // than the window.
    const qint64 offset =
        std::clamp(index_.blockLength * count - kLookBehind, qint64(0), std::max(qint64(0), size - window));
    const qint64 length = std::min(window, size - offset);
    if (!data.seek(offset))
        throw std::runtime_error(
            (QStringLiteral("The QRZ CD data file %1 cannot be read.").arg(data.fileName())).toStdString());
    QByteArray text = data.read(length);

    const QByteArray wanted = display.toLatin1();
    // Each pass compares the text before the first comma and then cuts the line off. The window
    // may begin inside a line, so the first piece can be a fragment. A tail without a line feed is
    // not compared.
    for (qsizetype lineFeed = text.indexOf('\n'); lineFeed >= 0; lineFeed = text.indexOf('\n')) {
        const qsizetype comma = text.indexOf(',');
        const QByteArray field = comma < 0 ? text : text.left(comma);
        // The field must equal the display form, its blank and letter case included.
        if (field.trimmed() == wanted)
            return QString::fromLatin1(text.left(lineFeed + 1));
        text.remove(0, lineFeed + 1);
    }
    return {};
}
