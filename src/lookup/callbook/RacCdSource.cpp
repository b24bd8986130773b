/*
 * Completes a missing name or QTH from the text reply of the RAC CD library. Find checks the
 * answer, the setting and the lengths, asks the library with the folder CdFolder prepares, and
 * hands a reply to FillFromRacReply, which picks one comma-separated record and writes only the
 * fields still empty.
 */
#include "lookup/callbook/RacCdSource.h"

#include "lookup/LookupLogging.h"
#include "lookup/callbook/CallbookSettings.h"
#include "lookup/callbook/RacCdLibrary.h"
#include "platform/CurrentExceptionText.h"
#include "platform/TextCodec.h"

#include <QStringList>

void RacCdSource::Find(const QString& call, TFindCallbook& answer) {
    if ((!answer.Name.isEmpty() && !answer.QTH.isEmpty()) || !library_ || !settings_.FindRac())
        return;
    const QString folder = CdFolder(settings_.RacCdDrive());
    if (folder.size() > MaxFolderLength || call.size() > MaxCallLength)
        return;
    try {
        if (const std::optional<QByteArray> reply = library_->GetCallInfo(folder, call))
            FillFromRacReply(*reply, answer);
    } catch (...) {
        qCWarning(lcLookup) << "RAC CD look-up of" << call << "failed:" << CurrentExceptionText();
    }
}

QString RacCdSource::CdFolder(const QString& setting) {
    QString folder = setting.trimmed();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

void RacCdSource::FillFromRacReply(const QByteArray& reply, TFindCallbook& answer) {
    // The reply is runs of printable text between control characters; the
    // record is the run after a line end of exactly two of them (CR LF).
    const QString text = TextCodec::DecodeCodePage(reply);
    QString record;
    int controls = 0;
    bool found = false;
    // The count restarts at each printable character, so "A\r\nB,C\r\n" gives "B,C": two controls
    // precede B, and the next one after C ends the loop.
    for (const QChar c : text) {
        if (c.unicode() < 32) {
            if (found)
                break;
            ++controls;
            continue;
        }
        if (controls == 2)
            found = true;
        controls = 0;
        if (found)
            record += c;
    }
    if (!found)
        return;
    const QStringList items = record.split(QLatin1Char(','));
    if (answer.Name.isEmpty())
        answer.Name = items[0].trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (answer.QTH.isEmpty()) {
        // A record of two items has the QTH second, a longer one third: "Ann Lee,12 Elm,Ottawa"
        // gives Ann and Ottawa. A single item leaves the QTH empty.
        const int index = items.size() == 2 ? 1 : 2;
        if (index < items.size())
            answer.QTH = items[index].trimmed();
    }
}
