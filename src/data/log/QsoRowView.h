#pragma once

#include "core/QsoRecord.h"

#include <QByteArrayView>
#include <QDate>

class SqlStatement;

// The current row of a statement selected with QsoRowReader::SelectList, read
// field by field without building a QsoRecord: texts come as the engine holds
// them (UTF-8, no copy), for walks that only pass the values on, such as an
// export. Valid until the statement steps.
class QsoRowView {
public:
    explicit QsoRowView(const SqlStatement& statement) : statement_(statement) {}

    // Empty for null.
    QByteArrayView Utf8(QString QsoRecord::*field) const;
    QDate Date(QDate QsoRecord::*field) const;
    bool Flag(bool QsoRecord::*field) const;
    qint32 Number(qint32 QsoRecord::*field) const;
    double Real(double QsoRecord::*field) const;

private:
    const SqlStatement& statement_;
};
