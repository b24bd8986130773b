#pragma once

#include "lookup/callbook/CallbookSource.h"

class CallbookSettings;
class ExternalCallbookSearch;

// The outside call-book databases, asked while "cbExtCallbook" is on. Every
// database is asked; the fill rule lets the first answer win field by field.
// An answer is comma-separated, items numbered from 0: 2 name, 3 QTH,
// 4 locator, 6 state, 10 QSL manager; answers of fewer than 12 items are ignored.
class ExternalCallbooksSource : public CallbookSource {
public:
    explicit ExternalCallbooksSource(const CallbookSettings& settings) : settings_(settings) {}
    void SetSearch(ExternalCallbookSearch* search) { search_ = search; }

    void Find(const QString& call, TFindCallbook& answer) override;

    static void FillFromExternalAnswer(const QString& text, TFindCallbook& answer);
    // The answer text of a database this program reads itself: Callsign, Name,
    // QTH, Grid, State and QSLVia at their items, commas inside them blanked.
    static QString AnswerText(const TFindCallbook& fields);

private:
    const CallbookSettings& settings_;
    ExternalCallbookSearch* search_ = nullptr;
};
