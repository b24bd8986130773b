#pragma once

#include "core/Module.h"
#include "lookup/LogSetWorkedIndex.h"
#include "lookup/callbook/CallbookChain.h"
#include "lookup/callbook/ExtCallbookDatabases.h"
#include "lookup/callbook/QrzCdFiles.h"

class CurrentLogSession;
class FormStorage;
class TAdm;

// The lookup folder's module: while it lives the worked index of the open
// log set is built whenever a log opens, follows every written row and
// answers the data module's worked-status questions.
class LookupModule : public Module {
public:
    // session: the log module's current log (LogOpened); storage: the main
    // window's settings store ("ShowValidDX").
    LookupModule(TAdm& adm, CurrentLogSession& session, FormStorage& storage);
    ~LookupModule() override;

    void Initialize(StepRegistry& steps) override;
    void AboutToShutdown() override;

    LogSetWorkedIndex& WorkedIndex() { return workedIndex_; }
    // The call-book sources the call analysis asks, created with the program.
    CallbookChain& Callbooks() { return callbooks_; }
    // The QRZ CD-ROM the chain and the "Callbook QRZ" window share.
    QrzCdFiles& QrzCd() { return qrzCd_; }
    // The outside call-book databases of ExtCallbook.vaz the chain asks.
    ExtCallbookDatabases& ExtCallbooks() { return extCallbooks_; }

private:
    TAdm& adm_;
    CurrentLogSession& session_;
    LogSetWorkedIndex workedIndex_;
    CallbookChain callbooks_;
    QrzCdFiles qrzCd_;
    ExtCallbookDatabases extCallbooks_;
};
