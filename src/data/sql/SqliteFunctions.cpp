#include "data/sql/SqliteFunctions.h"

#include "core/LikeMask.h"

#include <QString>
#include <algorithm>
#include <memory>
#include <sqlite3.h>

namespace {

unsigned char AsciiFold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

int Collate(void*, int aLength, const void* a, int bLength, const void* b) {
    return SqliteFunctions::CompareNoCaseU(static_cast<const char*>(a), aLength, static_cast<const char*>(b),
                                           bLength);
}

void ChangeCase(sqlite3_context* context, sqlite3_value* value, bool upper) {
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const int length = sqlite3_value_bytes(value);
    const QString source = QString::fromUtf8(text, length);
    const QByteArray result = (upper ? source.toUpper() : source.toLower()).toUtf8();
    sqlite3_result_text(context, result.constData(), static_cast<int>(result.size()), SQLITE_TRANSIENT);
}

void UCase(sqlite3_context* context, int, sqlite3_value** values) {
    ChangeCase(context, values[0], true);
}
void LCase(sqlite3_context* context, int, sqlite3_value** values) {
    ChangeCase(context, values[0], false);
}

void DeleteMask(void* mask) {
    std::unique_ptr<LikeMask> owned(static_cast<LikeMask*>(mask));
}

// LIKEMASK(pattern, value): 1 when the value matches the mask, 0 when not,
// null when either is null. The compiled mask is kept with the statement.
void LikeMaskFunction(sqlite3_context* context, int, sqlite3_value** values) {
    if (sqlite3_value_type(values[0]) == SQLITE_NULL || sqlite3_value_type(values[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    auto* mask = static_cast<LikeMask*>(sqlite3_get_auxdata(context, 0));
    if (!mask) {
        const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
        auto compiled =
            std::make_unique<LikeMask>(LikeMask::FromUtf8(pattern, sqlite3_value_bytes(values[0])));
        mask = compiled.get();
        // SQLite owns it from here and deletes it when the statement no longer needs it.
        sqlite3_set_auxdata(context, 0, compiled.release(), DeleteMask);
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[1]));
    sqlite3_result_int(context, mask->MatchesUtf8(text, sqlite3_value_bytes(values[1])) ? 1 : 0);
}

} // namespace

int SqliteFunctions::CompareNoCaseU(const char* a, int aLength, const char* b, int bLength) {
    // Plain ASCII (nearly every call sign) is compared byte by byte; from the
    // first non-ASCII byte on, the rest of both texts is folded. Folding is per
    // character, so this gives the same order as folding the whole texts.
    const int common = std::min(aLength, bLength);
    int i = 0;
    for (; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80)
            break;
        const unsigned char fa = AsciiFold(ca);
        const unsigned char fb = AsciiFold(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    if (i == common)
        return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
    const QString restA = QString::fromUtf8(a + i, aLength - i).toCaseFolded();
    const QString restB = QString::fromUtf8(b + i, bLength - i).toCaseFolded();
    const int order = restA.compare(restB, Qt::CaseSensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool SqliteFunctions::Register(sqlite3* db) {
    if (!db)
        return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    bool ok =
        sqlite3_create_collation_v2(db, CollationName, SQLITE_UTF8, nullptr, Collate, nullptr) == SQLITE_OK;
    ok = sqlite3_create_function_v2(db, "UCASE", 1, flags, nullptr, UCase, nullptr, nullptr, nullptr) ==
             SQLITE_OK &&
         ok;
    ok = sqlite3_create_function_v2(db, "LIKEMASK", 2, flags, nullptr, LikeMaskFunction, nullptr, nullptr,
                                    nullptr) == SQLITE_OK &&
         ok;
    ok = sqlite3_create_function_v2(db, "LCASE", 1, flags, nullptr, LCase, nullptr, nullptr, nullptr) ==
             SQLITE_OK &&
         ok;
    return ok;
}
