#pragma once

#include <QString>

#include <functional>

// Which country-map picture the country-map window shows for the entered
// call: "maps\<prefix>.gif" or ".jpg" in the data folder, the prefix in lower
// case with "/" as "_", the main prefix first, then the DXCC prefix.
class CountryMapFiles {
public:
    struct Choice {
        QString Caption;     // " file: maps\ua.jpg", empty when nothing was found
        QString Label;       // the missing file(s), "or ..." when a picture was found
        QString PicturePath; // absolute, empty when nothing was found
    };

    // The file name of a prefix without its extension ("maps\3y_b"); empty
    // when the prefix holds anything but letters, digits and "/", so a name
    // never leads out of the folder.
    static QString BaseName(const QString& prefix);

    // exists: the absolute path of a file name relative to the data folder, or
    // empty when there is no such file.
    static Choice Find(const QString& mainPrefix, const QString& dxccPrefix,
                       const std::function<QString(const QString&)>& exists);
    // The same in the data folder, names matched case-insensitively.
    static Choice Find(const QString& mainPrefix, const QString& dxccPrefix);
};
