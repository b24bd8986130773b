/*
 * Turns a pointer to a QsoRecord member into the number of the result column that holds it, then
 * reads that column from the statement's current row. One table, built on first use, serves all
 * views, so the SELECT must list its columns as QsoRowReader::SelectList does.
 */
#include "data/log/QsoRowView.h"

#include "data/log/QsoRecordColumns.h"
#include "data/sql/SqlStatement.h"

#include <array>

namespace {

// The column of each field, found by the field's place in QsoRecord; the key
// is column 0, the stored columns follow in QsoRecordColumns order.
class FieldColumns {
public:
    FieldColumns() {
        // -1 marks offsets where no stored field begins, so Of can assert on a member that ForEach
        // does not visit.
        columns_.fill(-1);
        int column = 0;
        // The increment comes before the store: the first visited field gets column 1 and 0 stays
        // with the key.
        QsoRecordColumns::ForEach(
            record_, [&](const char*, const auto& field) { columns_[Offset(&field)] = ++column; });
    }
    template <typename Type> int Of(Type QsoRecord::*field) const {
        const int column = columns_[Offset(&(record_.*field))];
        Q_ASSERT(column > 0);
        return column;
    }

private:
    std::size_t Offset(const void* field) const {
        return static_cast<const char*>(field) - reinterpret_cast<const char*>(&record_);
    }

    QsoRecord record_;
    // One slot per byte of the record; a signed char holds column numbers up to 127.
    std::array<signed char, sizeof(QsoRecord)> columns_;
};

const FieldColumns& Columns() {
    static const FieldColumns columns;
    return columns;
}

} // namespace

QByteArrayView QsoRowView::Utf8(QString QsoRecord::*field) const {
    return statement_.Utf8(Columns().Of(field));
}

QDate QsoRowView::Date(QDate QsoRecord::*field) const {
    return statement_.Date(Columns().Of(field));
}

bool QsoRowView::Flag(bool QsoRecord::*field) const {
    return statement_.Int(Columns().Of(field)) != 0;
}

qint32 QsoRowView::Number(qint32 QsoRecord::*field) const {
    return static_cast<qint32>(statement_.Int(Columns().Of(field)));
}

double QsoRowView::Real(double QsoRecord::*field) const {
    return statement_.Double(Columns().Of(field));
}
