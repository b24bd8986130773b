/*
 * Looks a field up by scanning in list order, so later duplicates stay hidden.
 */
#include "core/adif/AdifField.h"

QString AdifFieldValue(const QList<AdifField>& fields, QStringView name) {
    for (const AdifField& field : fields)
        if (name.compare(field.name, Qt::CaseInsensitive) == 0)
            return field.value;
    return {};
}
