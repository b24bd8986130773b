#include "core/AdifItems.h"

#include <algorithm>

namespace {

// Where a value of the declared length would end, when that end is plausible:
// the text's end or, after blanks, the "<" of the next item. Writers that count
// UTF-8 bytes instead of characters fail this test and fall back to "<".
bool DeclaredEndFits(const QString& text, qsizetype start, qsizetype length) {
    if (length < 0 || length > text.size() - start)
        return false;
    qsizetype next = start + length;
    while (next < text.size() && text.at(next).isSpace())
        ++next;
    return next == text.size() || text.at(next) == '<';
}

QString CleanValue(QString value) {
    value = value.trimmed();
    const qsizetype cr = value.indexOf('\r');
    if (cr >= 0)
        value.remove(cr, 1);
    const qsizetype lf = value.indexOf('\n');
    if (lf >= 0)
        value.remove(lf, 1);
    return value;
}

} // namespace

QString MakeAdifField(const QString& name, const QString& value) {
    if (value.trimmed().isEmpty())
        return QString();
    // The length counts bytes of UTF-8, the file form of every ADIF text handed over.
    return '<' + name + ':' + QString::number(value.toUtf8().size()) + '>' + value;
}

QStringList ParseAdifRecord(const QString& text) {
    QStringList lines;
    if (text.trimmed().isEmpty())
        return lines;
    qsizetype position = text.indexOf('<');
    while (position >= 0) {
        const qsizetype tagEnd = text.indexOf('>', position + 1);
        if (tagEnd < 0)
            break;
        const QString tag = text.mid(position + 1, tagEnd - position - 1);
        const qsizetype colon = tag.indexOf(':');
        if (colon < 0) {
            position = text.indexOf('<', tagEnd + 1);
            continue;
        }
        const QString name = tag.left(colon);
        const qsizetype typeColon = tag.indexOf(':', colon + 1);
        bool hasLength = false;
        const qsizetype length =
            tag.mid(colon + 1, typeColon < 0 ? -1 : typeColon - colon - 1).trimmed().toLongLong(&hasLength);
        const qsizetype valueStart = tagEnd + 1;
        qsizetype valueEnd;
        if (hasLength && DeclaredEndFits(text, valueStart, length)) {
            valueEnd = valueStart + length;
            position = text.indexOf('<', valueEnd);
        } else {
            position = text.indexOf('<', valueStart);
            valueEnd = position < 0 ? text.size() : position;
        }
        lines << name + '=' + CleanValue(text.mid(valueStart, valueEnd - valueStart));
    }
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return lines;
}
