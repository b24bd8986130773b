#include "platform/DbfTable.h"

#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

struct DbfTable::Handle {
    DBFHandle dbf = nullptr;
    ~Handle() {
        if (dbf)
            DBFClose(dbf);
    }
};

DbfTable::DbfTable() = default;
DbfTable::~DbfTable() = default;

bool DbfTable::Open(const QString& path, const QByteArray& codePage) {
    handle_.reset();
    error_.clear();
    if (!QFileInfo(path).isFile()) {
        error_ = QStringLiteral("The file %1 does not exist.").arg(path);
        return false;
    }
    auto handle = std::make_unique<Handle>();
    handle->dbf = DBFOpen(QFile::encodeName(path).constData(), "rb");
    if (!handle->dbf) {
        error_ = QStringLiteral("The file %1 is not a dBase table.").arg(path);
        return false;
    }
    codePage_ = codePage;
    handle_ = std::move(handle);
    return true;
}

bool DbfTable::IsOpen() const {
    return handle_ != nullptr;
}

QByteArray DbfTable::DeclaredCodePage() const {
    if (!handle_)
        return {};
    const char* declared = DBFGetCodePage(handle_->dbf);
    QByteArray name = declared ? QByteArray(declared).trimmed() : QByteArray();
    if (!name.startsWith("LDID/")) {
        // A .cpg file names the code page by its number ("1251", "866") or by name ("UTF-8").
        bool numbered = false;
        const int number = name.toInt(&numbered);
        if (!numbered)
            return name;
        return CodePageNamed(number);
    }
    // The language driver numbers of dBase and FoxPro that name a code page.
    switch (name.mid(5).toInt()) {
    case 0x01:
        return "IBM437";
    case 0x02:
    case 0x37:
        return "IBM850";
    case 0x03:
    case 0x57:
    case 0x58:
    case 0x59:
        return "windows-1252";
    case 0x26:
    case 0x65:
        return "IBM866";
    case 0x64:
        return "IBM852";
    case 0x66:
        return "IBM865";
    case 0xC8:
        return "windows-1250";
    case 0xC9:
        return "windows-1251";
    default:
        return {};
    }
}

int DbfTable::RecordCount() const {
    return handle_ ? DBFGetRecordCount(handle_->dbf) : 0;
}

int DbfTable::FieldIndex(const QString& name) const {
    return handle_ ? DBFGetFieldIndex(handle_->dbf, name.toLatin1().constData()) : -1;
}

bool DbfTable::IsDeleted(int record) const {
    return handle_ && record >= 0 && record < RecordCount() && DBFIsRecordDeleted(handle_->dbf, record);
}

QString DbfTable::Text(int record, int field) const {
    if (!handle_ || field < 0 || record < 0 || record >= RecordCount() ||
        DBFIsAttributeNULL(handle_->dbf, record, field))
        return {};
    const char* raw = DBFReadStringAttribute(handle_->dbf, record, field);
    if (!raw)
        return {};
    return Decode(QByteArray(raw));
}
