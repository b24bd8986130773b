#include "platform/TableFiles.h"

#include "platform/DbfTable.h"
#include "platform/ParadoxTable.h"

#include <QFileInfo>

namespace TableFiles {

std::unique_ptr<TableFile> OpenEither(const QString& path, const QByteArray& codePage, QString& error) {
    const bool paradox = ParadoxTable::HoldsParadoxTable(path);
    std::unique_ptr<TableFile> table;
    if (paradox)
        table = std::make_unique<ParadoxTable>();
    else
        table = std::make_unique<DbfTable>();
    if (table->Open(path, codePage)) {
        error.clear();
        return table;
    }
    error = table->ErrorString();
    if (!paradox && QFileInfo(path).isFile())
        error = QStringLiteral("The file %1 is neither a dBase nor a Paradox table.").arg(path);
    return nullptr;
}

} // namespace TableFiles
