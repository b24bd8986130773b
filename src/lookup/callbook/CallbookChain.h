#pragma once

#include "lookup/callbook/CallbookSettings.h"
#include "lookup/callbook/CallbookSources.h"
#include "lookup/callbook/ExternalCallbooksSource.h"
#include "lookup/callbook/LocalCallbookSource.h"
#include "lookup/callbook/QrzCdSource.h"
#include "lookup/callbook/RacCdSource.h"
#include "lookup/callbook/VfSoftRacSource.h"

#include <QObject>

#include <array>
#include <functional>

class FormStorage;
class SqlExecutor;

// The call-book sources on this machine in their fixed order: the local call
// book, the QRZ CD-ROM, the RAC CD-ROM, the outside call-book databases and
// the VF-Soft table. Each completes only what the ones before left blank (the
// notes of the local call book and the VF-Soft table excepted). The CD-ROMs
// and the outside databases answer once their readers are plugged in.
class CallbookChain : public QObject, public CallbookSources {
    Q_OBJECT
public:
    // storage: the main window's settings store with the sources' switches;
    // database: DB.mdb's connection, null while the databases are closed.
    CallbookChain(FormStorage& storage, std::function<const SqlExecutor*()> database,
                  QObject* parent = nullptr);

    void AskAll(const QString& call, TFindCallbook& answer) override;

    void FindInLocalCallbook(const QString& call, TFindCallbook& answer) { local_.Find(call, answer); }
    void FindInQrzCD(const QString& call, TFindCallbook& answer) { qrz_.Find(call, answer); }
    void FindInRacCD(const QString& call, TFindCallbook& answer) { rac_.Find(call, answer); }
    void FindInExternalCallbooks(const QString& call, TFindCallbook& answer) { external_.Find(call, answer); }
    void FindInVfSoftRac(const QString& call, TFindCallbook& answer) { vfSoft_.Find(call, answer); }

    // The readers a later part of the program plugs in; null empties the slot.
    void SetQrzCdBook(QrzCdBook* book) { qrz_.SetBook(book); }
    void SetRacCdLibrary(RacCdLibrary* library) { rac_.SetLibrary(library); }
    void SetExternalSearch(ExternalCallbookSearch* search) { external_.SetSearch(search); }

    // The sources in the order AskAll asks them.
    std::array<CallbookSource*, 5> Sources() { return {&local_, &qrz_, &rac_, &external_, &vfSoft_}; }

signals:
    // The local call book knows the call; checked: its row is marked checked
    // (the entry shows the "Checked" mark).
    void LocalCallbookChecked(bool checked);

private:
    CallbookSettings settings_;
    LocalCallbookSource local_;
    QrzCdSource qrz_;
    RacCdSource rac_;
    ExternalCallbooksSource external_;
    VfSoftRacSource vfSoft_;
};
