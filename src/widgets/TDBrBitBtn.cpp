/*
 * Enables a button from the state of a record set and, on a click, runs the button's action on
 * that set. Each kind of action brings two sets of condition bits: all the positive ones must hold
 * and none of the negative ones. The link's Changed signal leads to UpdateEnabled, which tests the
 * bits again, for a second control link too when there is one. A click goes through
 * ExecuteDataSetAction and then, if ModalResult is set, ends the enclosing dialog. Both links are
 * guarded pointers, so a destroyed link reads as null.
 */
#include "widgets/TDBrBitBtn.h"

#include "widgets/FormTranslator.h"
#include "widgets/MessageDisplay.h"

#include <QDialog>

namespace {

// What SetKindAction takes over for a kind. Positive and Negative are bit sets of TrDBOption; 0
// sets no condition.
struct KindDefaults {
    TrDBOptionSet Positive;
    TrDBOptionSet Negative;
    const char* Glyph;
    const char* Hint;
};

// Example: tbaPrior has no positive bits and the negative bits tboFirst | tboEditing (1 + 64 =
// 65). On a middle record outside an edit neither holds, so the button is enabled; on the first
// record tboFirst holds and disables it.
KindDefaults DefaultsOf(TrDBAction kind) {
    switch (kind) {
    case TrDBAction::tbaCustom:
        return {0, 0, "", ""};
    case TrDBAction::tbaFirst:
        return {0, tboFirst | tboEditing, "RDBN_FIRST", "First record"};
    case TrDBAction::tbaPrior:
        return {0, tboFirst | tboEditing, "RDBN_PRIOR", "Prior record"};
    case TrDBAction::tbaNext:
        return {0, tboLast | tboEditing, "RDBN_NEXT", "Next record"};
    case TrDBAction::tbaLast:
        return {0, tboLast | tboEditing, "RDBN_LAST", "Last record"};
    case TrDBAction::tbaRefresh:
        return {0, tboEditing, "RDBN_REFRESH", "Refresh data"};
    case TrDBAction::tbaInsert:
    case TrDBAction::tbaAppend:
        return {tboCanModify, tboEditing, "RDBN_INSERT", "Insert record"};
    case TrDBAction::tbaDelete:
    case TrDBAction::tbaConfirmDelete:
        return {tboCanModify, tboEmpty | tboEditing, "RDBN_DELETE", "Delete record"};
    case TrDBAction::tbaEdit:
        return {tboCanModify, tboEmpty | tboEditing, "RDBN_EDIT", "Edit record"};
    case TrDBAction::tbaView:
        return {tboAfterEditAssigned, tboEmpty | tboEditing, "RDBN_VIEW", "View record"};
    case TrDBAction::tbaPost:
        return {tboEditing, 0, "RDBN_POST", "Post edit"};
    case TrDBAction::tbaCancel:
        return {tboEditing, 0, "RDBN_CANCEL", "Cancel edit"};
    // Clearing makes sense only during an edit and while the field still has a value, hence
    // tboNULL as a negative condition.
    case TrDBAction::tbaNULL:
        return {tboEditing, tboNULL, "NULL_BTN", "Clear field"};
    }
    return {0, 0, "", ""};
}

// Tests a single option bit, not a combination: a value with several bits matches no case and
// gives false.
bool Holds(const TDataSetLink& link, const QString& field, TrDBOption option) {
    using State = TDataSetLink::State;
    const State state = link.DataSetState();
    switch (option) {
    case tboFirst:
        return link.IsFirst();
    case tboLast:
        return link.IsLast();
    case tboEmpty:
        return link.IsEmpty();
    case tboCanModify:
        return link.CanModify(field);
    case tboInserting:
        return state == State::Insert;
    case tboModifying:
        return state == State::Edit;
    case tboEditing:
        return state == State::Edit || state == State::Insert;
    case tboAfterEditAssigned:
        return link.HasAfterEdit();
    // Without a field name this is false, so as a negative condition it does not disable the
    // button.
    case tboNULL:
        return !field.isEmpty() && link.FieldIsNull(field);
    }
    return false;
}

// CheckDataSetOptions walks this list, so an option missing here would be ignored even when its
// bit is set. A new TrDBOption needs an entry here and a case in Holds.
constexpr TrDBOption kOptionOrder[] = {tboFirst,     tboLast,      tboEmpty,   tboCanModify,
                                       tboInserting, tboModifying, tboEditing, tboAfterEditAssigned,
                                       tboNULL};

} // namespace

TDBrBitBtn::TDBrBitBtn(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, &TDBrBitBtn::Clicked);
    // No link is bound yet, so the button starts disabled.
    UpdateEnabled();
}

// Glyph and hint change only while they are empty or still equal the old kind's defaults: going
// from tbaFirst to tbaNext turns "First record" into "Next record". The old defaults must
// therefore be read before kind_ changes. The condition sets are overwritten in any case, so call
// SetOptions after this, not before.
void TDBrBitBtn::SetKindAction(TrDBAction kind) {
    const KindDefaults old = DefaultsOf(kind_);
    const KindDefaults now = DefaultsOf(kind);
    if (glyph_.isEmpty() || glyph_ == QLatin1String(old.Glyph))
        glyph_ = QString::fromLatin1(now.Glyph);
    // The hints are in the program's language.
    if (toolTip().isEmpty() || toolTip() == FormTranslator::ProgramText(QString::fromUtf8(old.Hint)))
        setToolTip(FormTranslator::ProgramText(QString::fromUtf8(now.Hint)));
    kind_ = kind;
    Positive = now.Positive;
    Negative = now.Negative;
    UpdateEnabled();
}

void TDBrBitBtn::SetOptions(TrDBOptionSet positive, TrDBOptionSet negative) {
    Positive = positive;
    Negative = negative;
    UpdateEnabled();
}

// The former link is disconnected first, or its changes would go on triggering this button. A null
// link is allowed and disables the button.
void TDBrBitBtn::SetDataSource(TDataSetLink* link, const QString& field) {
    if (link_)
        disconnect(link_, nullptr, this, nullptr);
    link_ = link;
    field_ = field;
    if (link_)
        connect(link_, &TDataSetLink::Changed, this, &TDBrBitBtn::UpdateEnabled);
    UpdateEnabled();
}

void TDBrBitBtn::SetControlDataSource(TDataSetLink* link, const QString& field) {
    if (control_)
        disconnect(control_, nullptr, this, nullptr);
    control_ = link;
    controlField_ = field;
    if (control_)
        connect(control_, &TDataSetLink::Changed, this, &TDBrBitBtn::UpdateEnabled);
    UpdateEnabled();
}

// A null or inactive set fails even when both condition sets are 0, so a tbaCustom button also
// needs an active set to be enabled.
bool TDBrBitBtn::CheckDataSetOptions(const TDataSetLink* link, const QString& field, TrDBOptionSet positive,
                                     TrDBOptionSet negative) {
    if (!link || link->DataSetState() == TDataSetLink::State::Inactive)
        return false;
    for (TrDBOption option : kOptionOrder)
        if ((positive & option) && !Holds(*link, field, option))
            return false;
    for (TrDBOption option : kOptionOrder)
        if ((negative & option) && Holds(*link, field, option))
            return false;
    return true;
}

// The condition sets are public fields: after assigning them directly, call this, or the button
// keeps its state until the next Changed. Without a control link the control conditions do not
// count.
void TDBrBitBtn::UpdateEnabled() {
    bool enabled = CheckDataSetOptions(link_, field_, Positive, Negative);
    if (enabled && control_)
        enabled = CheckDataSetOptions(control_, controlField_, ControlPositive, ControlNegative);
    setEnabled(enabled);
}

bool TDBrBitBtn::ExecuteDataSetAction(TDataSetLink& link, const QString& field, TrDBAction action) {
    switch (action) {
    case TrDBAction::tbaCustom:
        return false;
    case TrDBAction::tbaFirst:
        return link.First();
    case TrDBAction::tbaPrior:
        return link.Prior();
    case TrDBAction::tbaNext:
        return link.Next();
    case TrDBAction::tbaLast:
        return link.Last();
    case TrDBAction::tbaRefresh:
        return link.Refresh();
    case TrDBAction::tbaInsert:
        return link.Insert();
    case TrDBAction::tbaAppend:
        return link.Append();
    case TrDBAction::tbaDelete:
        return link.Delete();
    case TrDBAction::tbaEdit:
        return link.Edit();
    case TrDBAction::tbaView:
        // With no after-edit handler View is not called and the action counts as not done.
        return link.HasAfterEdit() && link.View();
    case TrDBAction::tbaPost:
        return link.Post();
    case TrDBAction::tbaCancel:
        return link.Cancel();
    case TrDBAction::tbaConfirmDelete: {
        const bool yes = ConfirmDelete ? ConfirmDelete(QStringLiteral("Delete record?")) : true;
        return yes && link.Delete();
    }
    case TrDBAction::tbaNULL:
        return !field.isEmpty() && link.ClearField(field);
    }
    return false;
}

// A tbaCustom button performs no action and emits no AfterAction, but can still end its dialog
// through ModalResult.
void TDBrBitBtn::Clicked() {
    bool done = false;
    if (link_ && kind_ != TrDBAction::tbaCustom) {
        done = ExecuteDataSetAction(*link_, field_, kind_);
        if (done)
            emit AfterAction();
    }
    // The dialog closes only once the record is stored: a failed post keeps
    // the edit open for the operator to correct.
    if (kind_ == TrDBAction::tbaPost && link_ && !done) {
        // With no message display or an empty error text nothing is shown, but the dialog stays
        // open all the same.
        if (Messages && !link_->LastError().isEmpty())
            Messages->ShowMessage(link_->LastError());
        return;
    }
    // Climbs from the parent to the nearest QDialog and stops there, so with nested dialogs only
    // the innermost one ends.
    if (ModalResult != 0)
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* dialog = qobject_cast<QDialog*>(w)) {
                dialog->done(ModalResult);
                break;
            }
}
