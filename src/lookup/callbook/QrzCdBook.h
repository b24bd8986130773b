#pragma once

#include <QString>

// The QRZ CD-ROM's files: the call's line of the data file, empty when the
// call is absent or no CD is there. The empty default stands until the CD
// reader is plugged into the chain.
class QrzCdBook {
public:
    virtual ~QrzCdBook() = default;
    virtual QString QrzCdLookup(const QString& call) = 0;
};
