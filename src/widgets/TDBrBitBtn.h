#pragma once

#include "widgets/TDataSetLink.h"

#include <QPointer>
#include <QPushButton>
#include <functional>

class MessageDisplay;

// The action a data-aware button performs on its record set.
enum class TrDBAction {
    tbaCustom,
    tbaFirst,
    tbaPrior,
    tbaNext,
    tbaLast,
    tbaRefresh,
    tbaInsert,
    tbaAppend,
    tbaDelete,
    tbaEdit,
    tbaView,
    tbaPost,
    tbaCancel,
    tbaConfirmDelete,
    tbaNULL
};

// Conditions on a record set that enable a data-aware button.
enum TrDBOption : unsigned {
    tboFirst = 1u << 0,
    tboLast = 1u << 1,
    tboEmpty = 1u << 2,
    tboCanModify = 1u << 3,
    tboInserting = 1u << 4,
    tboModifying = 1u << 5,
    tboEditing = 1u << 6,
    tboAfterEditAssigned = 1u << 7,
    tboNULL = 1u << 8,
};
using TrDBOptionSet = unsigned;

// A button bound to a record set that performs one action when clicked and
// enables itself from the set's state (an "Apply" button only while editing).
// A button that also closes its dialog does so only after its action
// succeeded: a post that fails keeps the dialog open with the edit, and the
// reason is shown.
class TDBrBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TDBrBitBtn(QWidget* parent = nullptr);

    TrDBAction KindAction() const { return kind_; }
    // Takes the kind's default conditions, glyph name and hint (a hint set by
    // hand is kept).
    void SetKindAction(TrDBAction kind);
    QString GlyphResource() const { return glyph_; }

    void SetDataSource(TDataSetLink* link, const QString& field = {});
    void SetControlDataSource(TDataSetLink* link, const QString& field = {});
    TrDBOptionSet Positive = 0, Negative = 0, ControlPositive = 0, ControlNegative = 0;
    void SetOptions(TrDBOptionSet positive, TrDBOptionSet negative);

    // The dialog result the click ends its dialog with; 0 for none.
    int ModalResult = 0;
    // Asks "Delete record?"; Yes by default (the program binds a message box).
    std::function<bool(const QString&)> ConfirmDelete;
    // Where a failed post is reported; none by default.
    MessageDisplay* Messages = nullptr;

    void UpdateEnabled();
    static bool CheckDataSetOptions(const TDataSetLink* link, const QString& field, TrDBOptionSet positive,
                                    TrDBOptionSet negative);
    // Carries the action out; false when it did not happen.
    bool ExecuteDataSetAction(TDataSetLink& link, const QString& field, TrDBAction action);

signals:
    void AfterAction();

private:
    void Clicked();

    TrDBAction kind_ = TrDBAction::tbaCustom;
    QString glyph_;
    QPointer<TDataSetLink> link_;
    QString field_;
    QPointer<TDataSetLink> control_;
    QString controlField_;
};
