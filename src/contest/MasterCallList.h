#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

// The master call list of master.txt: one call a line, read whole once and
// sorted by ordinal (byte-wise) comparison, searched by halving for the calls
// that begin with a prefix. The calls stay in the file's bytes; only the
// calls a search returns become strings.
class MasterCallList {
public:
    // false (list empty) when the file cannot be read.
    bool LoadMasterFile(const QString& fileName);
    void SetCalls(QStringList calls);
    qsizetype Count() const { return qsizetype(lines_.size()); }

    // At most `most` calls that begin with prefix, in list order.
    QStringList Matches(const QString& prefix, qsizetype most) const;

    // Writes master.txt from Debian's MASTER.SCP (comment lines left out)
    // when master.txt does not exist yet; false when nothing was written.
    static bool SeedMasterFile(const QString& fileName, const QString& scpFile);
    static QString DebianMasterScp() { return QStringLiteral("/usr/share/hamradio-files/MASTER.SCP"); }

private:
    // Takes the UTF-8 text of the file, one call a line.
    void SetText(QByteArray text);
    std::string_view Line(std::size_t i) const {
        return {text_.constData() + lines_[i].first, lines_[i].second};
    }

    QByteArray text_;
    std::vector<std::pair<quint32, quint32>> lines_; // offset and length in text_
};
