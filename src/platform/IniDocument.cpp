#include "platform/IniDocument.h"

#include <algorithm>

#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSaveFile>

namespace {

bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString StripQuotes(const QString& value) {
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

IniDocument IniDocument::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return FromBytes(file.readAll());
}

IniDocument IniDocument::FromBytes(const QByteArray& bytes) {
    IniDocument doc;
    const TextCodec::Decoded decoded = TextCodec::Decode(bytes);
    doc.form_ = decoded.form;
    const QString& text = decoded.text;
    doc.ascii_ = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    // Every line ends in one of three texts, shared rather than copied per line.
    static const QString crlf = QStringLiteral("\r\n");
    static const QString lf = QStringLiteral("\n");
    static const QString cr = QStringLiteral("\r");
    doc.lines_.reserve(size_t(text.count(QLatin1Char('\n')) + 1));
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype stop = start;
        while (stop < text.size() && text[stop] != '\n' && text[stop] != '\r')
            ++stop;
        qsizetype next = stop;
        QString end;
        if (next < text.size()) {
            if (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') {
                next += 2;
                end = crlf;
            } else {
                end = text[next] == '\n' ? lf : cr;
                next += 1;
            }
        }
        doc.lines_.push_back(Parse(text.mid(start, stop - start), end));
        start = next;
    }
    return doc;
}

IniDocument::Line IniDocument::Parse(const QString& text, const QString& end) {
    Line line{text, end, Kind::Other, {}};
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith('[')) {
        const qsizetype close = trimmed.lastIndexOf(']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
        }
    } else if (!trimmed.startsWith(';')) {
        const qsizetype eq = trimmed.indexOf('=');
        if (eq > 0) {
            line.kind = Kind::Key;
            line.name = trimmed.left(eq).trimmed();
        }
    }
    return line;
}

QByteArray IniDocument::ToBytes() const {
    QString text;
    for (const Line& line : lines_)
        text += line.text + line.end;
    const bool plain = form_ == TextCodec::Form::CodePage || (form_ == TextCodec::Form::Utf8 && ascii_);
    if (windowsText_ && plain)
        return TextCodec::EncodeWindowsText(text);
    return TextCodec::Encode(text, form_);
}

bool IniDocument::Save(const QString& path, std::optional<QFileDevice::Permissions> permissions,
                       QString* error) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A new file is the user's alone; an existing one keeps the mode it has.
    if (!permissions && !QFileInfo::exists(path))
        permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = CannotWriteText(path, file.errorString());
        return false;
    }
    if (permissions && !file.setPermissions(*permissions)) {
        if (error)
            *error = CannotWriteText(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    file.write(ToBytes());
    return CommitSaveFile(file, error);
}

int IniDocument::FindSection(const QString& section) const {
    for (int i = 0; i < int(lines_.size()); ++i)
        if (lines_[i].kind == Kind::Section && Same(lines_[i].name, section))
            return i;
    return -1;
}

int IniDocument::SectionEnd(int header) const {
    int i = header + 1;
    while (i < int(lines_.size()) && lines_[i].kind != Kind::Section)
        ++i;
    return i;
}

int IniDocument::FindKey(int header, const QString& key) const {
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key && Same(lines_[i].name, key))
            return i;
    return -1;
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const {
    const int header = FindSection(section);
    if (header < 0)
        return std::nullopt;
    const int at = FindKey(header, key);
    if (at < 0)
        return std::nullopt;
    const QString& text = lines_[at].text;
    return StripQuotes(text.mid(text.indexOf('=') + 1).trimmed());
}

QString IniDocument::NewLineEnd() const {
    for (const Line& line : lines_)
        if (!line.end.isEmpty())
            return line.end;
    return QStringLiteral("\n");
}

void IniDocument::InsertLine(int index, const QString& text) {
    // The line before must be ended, or the new one would join it.
    if (index > 0 && lines_[index - 1].end.isEmpty())
        lines_[index - 1].end = NewLineEnd();
    lines_.insert(lines_.begin() + index, Parse(text, NewLineEnd()));
}

void IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
    int header = FindSection(section);
    if (header < 0) {
        InsertLine(int(lines_.size()), '[' + section + ']');
        header = int(lines_.size()) - 1;
    }
    const int at = FindKey(header, key);
    if (at >= 0) {
        lines_[at].text = lines_[at].name + '=' + value;
        return;
    }
    // After the section's last key, so blank lines and comments that lead into
    // the next section stay where they are.
    int insertAt = header + 1;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key)
            insertAt = i + 1;
    InsertLine(insertAt, key + '=' + value);
}

void IniDocument::SetValues(const QString& section, const QList<QPair<QString, QString>>& values) {
    if (values.isEmpty())
        return;
    int header = FindSection(section);
    if (header < 0) {
        InsertLine(int(lines_.size()), '[' + section + ']');
        header = int(lines_.size()) - 1;
    }
    const int end = SectionEnd(header);
    QHash<QString, int> keyLines;
    int insertAt = header + 1;
    // Walked backwards so the first line of a repeated key wins.
    for (int i = end - 1; i > header; --i) {
        if (lines_[i].kind != Kind::Key)
            continue;
        keyLines.insert(lines_[i].name.toCaseFolded(), i);
        insertAt = std::max(insertAt, i + 1);
    }
    QStringList added;
    QHash<QString, qsizetype> addedAt;
    for (const auto& [key, value] : values) {
        const QString lower = key.toCaseFolded();
        if (const auto it = keyLines.constFind(lower); it != keyLines.cend()) {
            lines_[*it].text = lines_[*it].name + '=' + value;
        } else if (const auto at = addedAt.constFind(lower); at != addedAt.cend()) {
            added[*at] = key + '=' + value;
        } else {
            addedAt.insert(lower, added.size());
            added << key + '=' + value;
        }
    }
    if (added.isEmpty())
        return;
    if (insertAt > 0 && lines_[insertAt - 1].end.isEmpty())
        lines_[insertAt - 1].end = NewLineEnd();
    const QString end0 = NewLineEnd();
    std::vector<Line> fresh;
    fresh.reserve(size_t(added.size()));
    for (const QString& text : std::as_const(added))
        fresh.push_back(Parse(text, end0));
    lines_.insert(lines_.begin() + insertAt, fresh.begin(), fresh.end());
}

bool IniDocument::RemoveValue(const QString& section, const QString& key) {
    const int header = FindSection(section);
    if (header < 0)
        return false;
    const int at = FindKey(header, key);
    if (at < 0)
        return false;
    lines_.erase(lines_.begin() + at);
    return true;
}

bool IniDocument::RemoveSection(const QString& section) {
    bool removed = false;
    for (int header = FindSection(section); header >= 0; header = FindSection(section)) {
        lines_.erase(lines_.begin() + header, lines_.begin() + SectionEnd(header));
        removed = true;
    }
    return removed;
}

bool IniDocument::HasSection(const QString& section) const {
    return FindSection(section) >= 0;
}

QStringList IniDocument::Sections() const {
    QStringList names;
    for (const Line& line : lines_)
        if (line.kind == Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names << line.name;
    return names;
}

QList<IniDocument::SectionKeys> IniDocument::ValuesOfKeys(const QStringList& keys) const {
    QList<SectionKeys> sections;
    bool counts = false;
    for (const Line& line : lines_) {
        if (line.kind == Kind::Section) {
            counts = std::none_of(sections.cbegin(), sections.cend(),
                                  [&line](const SectionKeys& seen) { return Same(seen.Section, line.name); });
            if (counts)
                sections.append({line.name, QList<std::optional<QString>>(keys.size())});
            continue;
        }
        if (!counts || line.kind != Kind::Key)
            continue;
        QList<std::optional<QString>>& values = sections.last().Values;
        for (qsizetype k = 0; k < keys.size(); ++k) {
            if (!values[k] && Same(line.name, keys[k])) {
                values[k] = StripQuotes(line.text.mid(line.text.indexOf('=') + 1).trimmed());
                break;
            }
        }
    }
    return sections;
}

QStringList IniDocument::Keys(const QString& section) const {
    QStringList names;
    for (const auto& [key, value] : SectionValues(section))
        names << key;
    return names;
}

QList<QPair<QString, QString>> IniDocument::SectionValues(const QString& section) const {
    QList<QPair<QString, QString>> values;
    const int header = FindSection(section);
    if (header < 0)
        return values;
    const int end = SectionEnd(header);
    QSet<QString> seen;
    for (int i = header + 1; i < end; ++i) {
        if (lines_[i].kind != Kind::Key)
            continue;
        const QString lower = lines_[i].name.toCaseFolded();
        if (seen.contains(lower))
            continue;
        seen.insert(lower);
        const QString& text = lines_[i].text;
        values.append({lines_[i].name, StripQuotes(text.mid(text.indexOf('=') + 1).trimmed())});
    }
    return values;
}
