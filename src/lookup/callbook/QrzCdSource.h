#pragma once

#include "lookup/callbook/CallbookSource.h"

class CallbookSettings;
class QrzCdBook;

// The QRZ CD-ROM, asked when "Find_QRZ" is on and the answer still lacks a
// name or a QTH. Its line is comma-separated: item 3 the first name, item 1
// the last name, item 9 the mail city (items numbered from 0).
class QrzCdSource : public CallbookSource {
public:
    explicit QrzCdSource(const CallbookSettings& settings) : settings_(settings) {}
    // Null leaves the source empty.
    void SetBook(QrzCdBook* book) { book_ = book; }

    void Find(const QString& call, TFindCallbook& answer) override;

    static void FillFromQrzLine(const QString& line, TFindCallbook& answer);

private:
    const CallbookSettings& settings_;
    QrzCdBook* book_ = nullptr;
};
