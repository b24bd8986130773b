/*
 * Ties the worked index and the call-book sources to the data module, the log session and the
 * settings store. The sources get callbacks, so settings, folders and the connection state are
 * read when asked for. Initialize connects the signals that feed the index and publishes it in
 * adm_.WorkedStatus; AboutToShutdown undoes both before the index forgets its data.
 */
#include "lookup/LookupModule.h"

#include "core/ExtCallbookFile.h"
#include "data/TAdm.h"
#include "logbook/CurrentLogSession.h"
#include "widgets/FormStorage.h"

namespace {

const QString kMainWindow = QStringLiteral("TfmEditNewQso");

} // namespace

// callbooks_ is declared, and so built, before qrzCd_ and extCallbooks_; it therefore gets their
// addresses in the body, once they exist.
LookupModule::LookupModule(TAdm& adm, CurrentLogSession& session, FormStorage& storage)
    : adm_(adm), session_(session),
      workedIndex_(
          adm,
          [&storage] { return storage.ReadValue(kMainWindow, QStringLiteral("ShowValidDX"), 0).toInt(); }),
      callbooks_(storage,
                 [&adm]() -> const SqlExecutor* {
                     // While the connection is closed the chain gets null instead of a connection
                     // it cannot query.
                     return adm.Connection().isOpen() ? &adm.WorkConnection() : nullptr;
                 }),
      qrzCd_([&storage] {
          return QrzCdFiles::DefaultSearchFolders(
              storage.ReadValue(kMainWindow, QStringLiteral("QRZ_CD_Folder"), QString()).toString());
      }),
      extCallbooks_([&adm] { return adm.ProgramDir + QLatin1String(ExtCallbookFile::FileName); },
                    [&adm] { return adm.ProgramDir + QStringLiteral("cache"); }) {
    callbooks_.SetQrzCdBook(&qrzCd_);
    callbooks_.SetExternalSearch(&extCallbooks_);
}

LookupModule::~LookupModule() {
    // The connections end with the index; the data module must not keep asking it.
    if (adm_.WorkedStatus == &workedIndex_)
        adm_.WorkedStatus = nullptr;
}

void LookupModule::Initialize(StepRegistry&) {
    QObject::connect(&session_, &CurrentLogSession::LogOpened, &workedIndex_, &LogSetWorkedIndex::Build);
    QObject::connect(&adm_, &TAdm::LogRowChanged, &workedIndex_, &LogSetWorkedIndex::LogRowChanged);
    QObject::connect(&adm_, &TAdm::LogRowsChanged, &workedIndex_, &LogSetWorkedIndex::LogRowsChanged);
    adm_.WorkedStatus = &workedIndex_;
}

void LookupModule::AboutToShutdown() {
    if (adm_.WorkedStatus == &workedIndex_)
        adm_.WorkedStatus = nullptr;
    // Disconnecting comes before Forget, so that a late signal cannot make the index build again.
    QObject::disconnect(&session_, nullptr, &workedIndex_, nullptr);
    QObject::disconnect(&adm_, nullptr, &workedIndex_, nullptr);
    // A read still waiting for the event loop would find the databases closed.
    workedIndex_.Forget();
}
