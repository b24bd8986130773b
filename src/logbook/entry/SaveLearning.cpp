/*
 * Hands stored contacts on to the local call book, the name list and the city list. The saver's
 * QsoSaved signal reaches Learn while learning is on and a connection is at hand; Learn then runs
 * three parts one after the other through LearnPart.
 */
#include "logbook/entry/SaveLearning.h"

#include "data/log/CallbookLearning.h"
#include "logbook/LogbookLogging.h"
#include "logbook/entry/QsoSaveController.h"
#include "platform/CurrentExceptionText.h"

namespace {

// An exception from part ends here as a warning, so the next part still runs and nothing is thrown
// back into the saver's signal.
template <typename Part> void LearnPart(const char* what, const QString& call, Part&& part) {
    try {
        part();
    } catch (...) {
        qCWarning(lcLogbook, "The %s did not learn the contact with %s: %s", what, qUtf8Printable(call),
                  qUtf8Printable(CurrentExceptionText()));
    }
}

} // namespace

SaveLearning::SaveLearning(QsoSaveController& saver, std::function<const SqlExecutor*()> database,
                           QObject* parent)
    : QObject(parent), database_(std::move(database)) {
    connect(&saver, &QsoSaveController::QsoSaved, this, [this](const QsoRecord& record) {
        if (!enabled_)
            return;
        // The connection is asked for at each save and not kept; calling an empty std::function
        // would throw, hence the test.
        if (const SqlExecutor* db = database_ ? database_() : nullptr)
            Learn(*db, record);
    });
}

QString SaveLearning::FirstWord(const QString& name) {
    // Without the trim a leading blank would make the first section empty.
    return name.trimmed().section(QLatin1Char(' '), 0, 0);
}

void SaveLearning::Learn(const SqlExecutor& db, const QsoRecord& record) {
    LearnPart("local call book", record.CallSign, [&] {
        // Found by the base call, so F/QQ1QQ/P teaches QQ1QQ's row, which then
        // names the call as it was worked.
        CallbookLearning::LearnCallbook(db, record.Call,
                                        {record.CallSign, record.OMName, record.OMQTH, record.QSLManager,
                                         record.State, record.Grid, record.QSOAddInfo});
    });
    LearnPart("name list", record.CallSign,
              [&] { CallbookLearning::LearnOperatorName(db, FirstWord(record.OMName)); });
    LearnPart("city list", record.CallSign, [&] { CallbookLearning::LearnOperatorCity(db, record.OMQTH); });
}
