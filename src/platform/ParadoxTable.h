#pragma once

#include "platform/TableFile.h"

#include <QByteArray>
#include <QFile>
#include <QList>

// A Paradox table (.db), read through pxlib. The file's header and its chain of
// data blocks are checked before pxlib sees them, so a damaged file is refused
// with a reason instead of sending the library past the file's end or round a
// loop of blocks. Tables protected by a password are refused. Records are read
// from the checked blocks; pxlib names the fields and converts their values.
class ParadoxTable : public TableFile {
public:
    // A data block's first record (counted from 0) and where its records begin in the file.
    struct Block {
        int firstRecord = 0;
        qint64 offset = 0;
    };

    ParadoxTable();
    ~ParadoxTable() override;

    // True when the file begins as a Paradox data table does.
    static bool HoldsParadoxTable(const QString& path);

    bool Open(const QString& path, const QByteArray& codePage) override;
    bool IsOpen() const override;
    // The code page of the table's header ("IBM866" for a Paradox Cyrillic table).
    QByteArray DeclaredCodePage() const override;

    int RecordCount() const override;
    int FieldIndex(const QString& name) const override;
    bool IsDeleted(int record) const override;
    QString Text(int record, int field) const override;

private:
    struct Field {
        QString name;
        int type = 0;
        int offset = 0;
        int length = 0;
    };
    struct Document;
    // The record's bytes, read once for all its fields; empty when pxlib cannot give it.
    const QByteArray& Record(int record) const;

    std::unique_ptr<Document> doc_;
    QList<Field> fields_;
    int recordCount_ = 0;
    int recordSize_ = 0;
    int declaredCodePage_ = 0;
    QList<Block> blocks_;
    mutable QFile file_;
    mutable int cachedRecord_ = -1;
    mutable QByteArray cached_;
};
