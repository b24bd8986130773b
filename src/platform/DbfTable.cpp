#include "platform/DbfTable.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <shapefil.h>

struct DbfTable::Handle {
    DBFHandle dbf = nullptr;
    QByteArray codePage;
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
    handle->codePage = codePage;
    handle_ = std::move(handle);
    return true;
}

bool DbfTable::IsOpen() const {
    return handle_ != nullptr;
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
    QStringDecoder decoder(handle_->codePage.constData(), QStringDecoder::Flag::Stateless);
    const QByteArray bytes(raw);
    QString text = decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
    // dBase pads texts with blanks to the field's width.
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}
