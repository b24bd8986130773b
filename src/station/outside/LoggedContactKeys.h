#pragma once

#include <QString>
#include <QStringList>

// The contacts an outside program logged that the entry has saved, by call,
// date and minute, so a contact that comes twice (over two channels, or as
// two messages) is saved once. The newest hundred are kept.
class LoggedContactKeys {
public:
    static QString Key(const QString& call, const QString& yyyymmdd, const QString& hhmm);

    bool Contains(const QString& key) const { return keys_.contains(key); }
    void Add(const QString& key);

private:
    QStringList keys_;
};
