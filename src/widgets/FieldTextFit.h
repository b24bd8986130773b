#pragma once

class QLineEdit;

namespace FieldTextFit {

// A read-only field whose text is longer than the field shows it in a smaller
// font (down to 70 % of its window's font) rather than cut; the whole text is
// also its tool tip. A text that fits keeps the window's font.
void ShrinkToFit(QLineEdit& field);

} // namespace FieldTextFit
