#pragma once

#include "core/QsoRecord.h"

#include <QObject>
#include <QString>

#include <functional>

class QsoSaveController;
class SqlExecutor;

// The internal reference books learn from every stored contact while they are
// on: the local call book takes the contact's name, QTH, manager, state,
// locator and note, the name list the first word of the name, the city list
// the QTH. Each of the three is done on its own; a failure is logged and the
// others and the rest of the save go on.
class SaveLearning : public QObject {
    Q_OBJECT
public:
    // database answers DB.mdb's connection, or null while none is open.
    SaveLearning(QsoSaveController& saver, std::function<const SqlExecutor*()> database,
                 QObject* parent = nullptr);

    void SetEnabled(bool on) { enabled_ = on; }
    bool IsEnabled() const { return enabled_; }

    static void Learn(const SqlExecutor& db, const QsoRecord& record);
    // The name list learns only the first blank-separated word of a name.
    static QString FirstWord(const QString& name);

private:
    std::function<const SqlExecutor*()> database_;
    bool enabled_ = true;
};
