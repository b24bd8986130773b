#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class DbfTable;

// An outside call book kept as a dBase table (.dbf): the record of a call as
// the comma-separated answer the outside databases give (items numbered from
// 0: 0 call, 2 name, 3 QTH, 4 locator, 6 state, 10 QSL manager, 12 items in
// all). The columns are found by their usual names (CALL or CALL_, NAME or
// IM_, QTH, CITY or GOR_, GRID, LOCATOR or QTHLOC_, STATE, DA_ or REG_,
// QSLVIA, QSLMNG_ or MANAGER). Texts are decoded by the table's language
// driver: CP1251 where it says so, else the DOS Cyrillic code page CP866.
// Each file's calls are read once and read again when the file changes.
class DbfCallbookReader {
public:
    DbfCallbookReader();
    ~DbfCallbookReader();

    // Nothing when the file cannot be read, has no call column or lacks the call.
    std::optional<QString> Answer(const QString& path, const QString& call);

    // The code page named by the language driver byte of a dBase header.
    static QByteArray CodePageOfDriver(unsigned char driver);

private:
    struct Table;
    Table* Open(const QString& path);

    QHash<QString, std::shared_ptr<Table>> tables_;
};
