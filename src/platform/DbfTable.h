#pragma once

#include "platform/TableFile.h"

#include <memory>

// A dBase table (.dbf). Deleted records are reported so the reader can skip them.
class DbfTable : public TableFile {
public:
    DbfTable();
    ~DbfTable() override;

    bool Open(const QString& path, const QByteArray& codePage) override;
    bool IsOpen() const override;
    // The code page of its .cpg file or of the language driver byte of its header.
    QByteArray DeclaredCodePage() const override;

    int RecordCount() const override;
    int FieldIndex(const QString& name) const override;
    bool IsDeleted(int record) const override;
    QString Text(int record, int field) const override;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};
