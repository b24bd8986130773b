#pragma once

#include "core/CallbookFillOptions.h"

#include <QCheckBox>
#include <QDialog>

class FormStorage;

// "Update from Callbook": which empty log fields the call-book fill may take.
// Shows the stored choice and stores the new one on OK.
class TfmUpdateLogFromCallbook : public QDialog {
    Q_OBJECT
public:
    explicit TfmUpdateLogFromCallbook(FormStorage& storage, QWidget* parent = nullptr);

    CallbookFillOptions Fields() const;
    void SetFields(const CallbookFillOptions& fields);

    void accept() override;

    // Shows the dialog modally; true when the operator chose OK with at least
    // one field, that is when the fill (job 17) should run.
    static bool Ask(FormStorage& storage, QWidget* parent = nullptr);

private:
    FormStorage& storage_;
    QCheckBox cbName{QStringLiteral("Name")};
    QCheckBox cbQTH{QStringLiteral("QTH")};
    QCheckBox cbState{QStringLiteral("State")};
    QCheckBox cbQSLVia{QStringLiteral("QSL Via")};
    QCheckBox cbGrid{QStringLiteral("Grid")};
};
