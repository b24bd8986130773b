#pragma once

#include "core/EntryTextHelpers.h"

class QLineEdit;

// The entry-field text rules applied to a line edit in place: the field's
// change signals are blocked while the text is replaced (so its change
// handler does not run again) and the caret stays where it was. A field whose
// text is already clean is not touched, so its undo history survives.
void FixRussianLayoutEdit(QLineEdit& edit);
void FixRussianLayoutDxEdit(QLineEdit& edit);
void FixRussianLayoutDxButtonEdit(QLineEdit& edit);
void CapitalizeEdit(QLineEdit& edit);
void CapitalizeQthEdit(QLineEdit& edit);
