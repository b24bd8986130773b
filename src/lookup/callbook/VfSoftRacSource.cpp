#include "lookup/callbook/VfSoftRacSource.h"

#include "lookup/LookupLogging.h"
#include "lookup/callbook/CallbookFillRule.h"
#include "lookup/callbook/CallbookSettings.h"
#include "platform/TableFiles.h"

#include <QDir>
#include <QFileInfo>

void VfSoftRacSource::Find(const QString& call, TFindCallbook& answer) {
    if (!settings_.VfSoftRac())
        return;
    if (!open_) {
        const QString path = QDir::fromNativeSeparators(settings_.VfSoftRacPath());
        if (!QFileInfo(path).isFile() || !Open(path))
            settings_.SetVfSoftRac(false);
        return; // this call is not looked up; the next one is
    }
    const auto found = rows_.constFind(call);
    if (found != rows_.constEnd())
        FillFromVfSoftRow(*found, answer);
}

bool VfSoftRacSource::Open(const QString& path) {
    QString error;
    const std::unique_ptr<TableFile> opened = TableFiles::OpenEither(path, "windows-1251", error);
    if (!opened) {
        qCWarning(lcLookup) << "VF-Soft call-book table switched off:" << error;
        return false;
    }
    TableFile& table = *opened;
    // The call book is Russian: a table that declares DOS Cyrillic is read so, any other in Windows Cyrillic.
    if (table.DeclaredCodePage() == "IBM866")
        table.SetCodePage("IBM866");
    const int call = table.FieldIndex(QStringLiteral("Call_"));
    if (call < 0) {
        qCWarning(lcLookup) << "VF-Soft call-book table switched off: no field Call_ in" << path;
        return false;
    }
    const auto field = [&table](const char* name) { return table.FieldIndex(QLatin1String(name)); };
    const int gor = field("Gor_"), im = field("Im_"), fam = field("Fam_"), qslMng = field("QSLMng_"),
              da = field("DA_"), qthLoc = field("QTHLoc_"), url = field("URL_"), email = field("EMail_");
    rows_.clear();
    for (int record = 0; record < table.RecordCount(); ++record) {
        if (table.IsDeleted(record))
            continue;
        const QString key = table.Text(record, call);
        if (key.isEmpty() || rows_.contains(key))
            continue; // the first row of a call answers, as a locate would find it
        rows_.insert(key, Row{table.Text(record, gor), table.Text(record, im), table.Text(record, fam),
                              table.Text(record, qslMng), table.Text(record, da), table.Text(record, qthLoc),
                              table.Text(record, url), table.Text(record, email)});
    }
    open_ = true;
    return true;
}

void VfSoftRacSource::FillFromVfSoftRow(const Row& row, TFindCallbook& answer) {
    CallbookFillRule::Fill(answer.QTH, row.Gor);
    CallbookFillRule::Fill(answer.Name, row.Im);
    if (CallbookFillRule::IsBlank(row.Im))
        CallbookFillRule::Fill(answer.Name, row.Fam);
    CallbookFillRule::Fill(answer.QSLVia, row.QslMng);
    CallbookFillRule::Fill(answer.State, row.Da);
    CallbookFillRule::Fill(answer.Grid, row.QthLoc);
    // The table's note replaces the answer's only when it has a home page or an address.
    CallbookFillRule::Replace(answer.Note, row.Url + QLatin1Char(' ') + row.EMail);
}
