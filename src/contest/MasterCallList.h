#pragma once

#include <QString>
#include <QStringList>

// The master call list of master.txt: one call a line, read whole once and
// sorted by ordinal comparison, searched by halving for the calls that
// begin with a prefix.
class MasterCallList {
public:
    // false (list empty) when the file cannot be read.
    bool LoadMasterFile(const QString& fileName);
    void SetCalls(QStringList calls);
    qsizetype Count() const { return calls_.size(); }

    // At most `most` calls that begin with prefix, in list order.
    QStringList Matches(const QString& prefix, qsizetype most) const;

    // Writes master.txt from Debian's MASTER.SCP (comment lines left out)
    // when master.txt does not exist yet; false when nothing was written.
    static bool SeedMasterFile(const QString& fileName, const QString& scpFile);
    static QString DebianMasterScp() { return QStringLiteral("/usr/share/hamradio-files/MASTER.SCP"); }

private:
    QStringList calls_;
};
