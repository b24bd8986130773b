#include "widgets/EntryFieldHelpers.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace {

void Apply(QLineEdit& edit, EditedText (*rule)(const QString&, int)) {
    const EditedText edited = rule(edit.text(), edit.cursorPosition());
    if (edited.Text == edit.text())
        return;
    const QSignalBlocker blocker(edit);
    edit.setText(edited.Text);
    edit.setCursorPosition(edited.Cursor);
}

} // namespace

void FixRussianLayoutEdit(QLineEdit& edit) {
    Apply(edit, &FixRussianLayoutEdit);
}

void FixRussianLayoutDxEdit(QLineEdit& edit) {
    Apply(edit, &FixRussianLayoutDxEdit);
}

void FixRussianLayoutDxButtonEdit(QLineEdit& edit) {
    Apply(edit, &FixRussianLayoutDxButtonEdit);
}

void CapitalizeEdit(QLineEdit& edit) {
    Apply(edit, &CapitalizeEdit);
}

void CapitalizeQthEdit(QLineEdit& edit) {
    Apply(edit, &CapitalizeQthEdit);
}
