/*
 * Reads the column widths from the schema of the log table on first use; the language makes this
 * initialisation run once, even when several worker threads arrive together.
 */
#include "logbook/maintenance/LogColumnFit.h"

#include "data/schema/DatabaseSchema.h"

const LogColumnFit& LogColumnFit::Log() {
    static const LogColumnFit widths = [] {
        const DatabaseSchema::Table log = DatabaseSchema::LogTable(QStringLiteral("Log"));
        const auto width = [&log](const char* column) {
            const DatabaseSchema::Column* found = log.FindColumn(QString::fromLatin1(column));
            // Fit takes a width of 0 as no limit.
            return found ? found->Width : 0;
        };
        return LogColumnFit{width("Continent"),  width("CQZone"),     width("ITUZone"),
                            width("MainPrefix"), width("DXCCPrefix"), width("State")};
    }();
    return widths;
}
