#include "logbook/edit/QsoGlobalEdit.h"

#include "core/QsoRecord.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/SqlTransaction.h"

#include <utility>

namespace {

using Field = std::pair<const std::optional<QString> QsoGlobalEdit::*, QString QsoRecord::*>;

constexpr Field Fields[] = {
    {&QsoGlobalEdit::QSOBand, &QsoRecord::QSOBand}, {&QsoGlobalEdit::QSOMode, &QsoRecord::QSOMode},
    {&QsoGlobalEdit::OMName, &QsoRecord::OMName},   {&QsoGlobalEdit::OMQTH, &QsoRecord::OMQTH},
    {&QsoGlobalEdit::State, &QsoRecord::State},     {&QsoGlobalEdit::State1, &QsoRecord::State1},
    {&QsoGlobalEdit::State2, &QsoRecord::State2},   {&QsoGlobalEdit::State3, &QsoRecord::State3},
    {&QsoGlobalEdit::State4, &QsoRecord::State4},   {&QsoGlobalEdit::QSLInfo, &QsoRecord::QSLInfo},
};

} // namespace

bool QsoGlobalEdit::IsEmpty() const {
    for (const auto& [value, column] : Fields) {
        if ((this->*value).has_value())
            return false;
    }
    return true;
}

void QsoGlobalEdit::ApplyTo(QsoRecord& qso) const {
    for (const auto& [value, column] : Fields) {
        if ((this->*value).has_value())
            qso.*column = *(this->*value);
    }
}

QList<qint64> QsoGlobalEdit::Run(const SqlExecutor& logs, LogTableWriter& writer,
                                 const QList<qint64>& keys) const {
    QList<qint64> changed;
    SqlTransaction transaction(logs);
    for (qint64 key : keys) {
        std::optional<QsoRecord> row = writer.Read(key);
        if (!row)
            continue;
        ApplyTo(*row);
        writer.Update(*row);
        changed << key;
    }
    transaction.Commit();
    return changed;
}
