#pragma once

#include <QMap>
#include <QString>

// A text file of "Name=Value" lines, such as the mode maps of the contest
// reports: names are matched without regard to case, and the file is kept
// sorted by name. Lines without "=" are ignored; the first line of a name wins.
class NameValueMap {
public:
    // A missing or unreadable file gives an empty map.
    static NameValueMap Load(const QString& path);
    static NameValueMap FromText(const QString& text);

    // The value of the name; empty when the name is missing.
    QString Value(const QString& name) const;
    bool Contains(const QString& name) const;
    qsizetype Size() const { return values_.size(); }

private:
    QMap<QString, QString> values_; // upper-cased name -> value
};
