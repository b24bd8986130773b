#pragma once

#include "lookup/web/TWebCallbookResult.h"

#include <QStringList>
#include <QUrl>

// Texts and rules of the internet call-book window that need no widget.
namespace WebCallbookResultText {

// The result's lines as the window lists them: one error line, or the labelled fields.
QStringList ResultLines(const TWebCallbookResult& result);

// The result with its Cyrillic texts in Latin letters (languages other than
// Russian (1) and Ukrainian (5)).
TWebCallbookResult ForLanguage(TWebCallbookResult result, int language);

// "Copy to comments": the non-empty name, addresses, home page, e-mail and
// phone, each followed by a line break.
QString CommentsText(const TWebCallbookResult& result);

// The address a home-page word opens: http(s) only, a bare host taken as
// http; an empty URL for anything else (file:, javascript:, ...).
QUrl WebAddress(const QString& word);

// The calls known to have no picture, sorted; past 500 entries every second
// one of the first 101 is dropped.
void AddNoPictureCall(QStringList& calls, const QString& call);
void PruneNoPictureCalls(QStringList& calls);

// The call a picture is asked for: the first blank-separated word, trimmed.
QString PictureCall(const QString& call);

} // namespace WebCallbookResultText
