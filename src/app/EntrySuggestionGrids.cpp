/*
 * Turns key releases in two line edits into suggestion lists and puts a chosen entry back into its
 * field. QTHKeyUp decides whether a key matters and hands the text to ShowSuggestions, which asks
 * the lookup and fills, places and shows one grid. From there a double click or the event filter
 * on the grids leads to Take, while Esc gives the field back unchanged. Until SetLookup supplies a
 * function, typing shows nothing.
 */
#include "app/EntrySuggestionGrids.h"

#include "core/EntryTextHelpers.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Looked up when the field is blank: a text no name or place begins with.
const QString kMatchesNothing = QStringLiteral("99999");

} // namespace

// The grids are members but also children of panel, so this object has to be destroyed before
// panel, which would otherwise delete them as its own children.
EntrySuggestionGrids::EntrySuggestionGrids(QLineEdit& name, QLineEdit& qth, QWidget& panel, QObject* parent)
    : QObject(parent), NameGrid(&panel), CityGrid(&panel), name_(name), qth_(qth), panel_(panel) {
    NameGrid.setObjectName(QStringLiteral("NameGrid"));
    CityGrid.setObjectName(QStringLiteral("CityGrid"));
    NameGrid.setModel(&names_);
    CityGrid.setModel(&cities_);
    for (QListView* grid : {&NameGrid, &CityGrid}) {
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setFocusPolicy(Qt::ClickFocus); // never in the tab order
        grid->hide();
        grid->installEventFilter(this);
    }
    connect(&NameGrid, &QListView::doubleClicked, this, [this] { Take(SuggestionGrid::Name, false); });
    connect(&CityGrid, &QListView::doubleClicked, this, [this] { Take(SuggestionGrid::City, false); });

    aname1.setObjectName(QStringLiteral("aname1"));
    aname1.setText(QStringLiteral("a name"));
    aQTH1.setObjectName(QStringLiteral("aQTH1"));
    aQTH1.setText(QStringLiteral("a QTH"));
    for (QAction* option : {&aname1, &aQTH1}) {
        option->setCheckable(true);
        option->setChecked(true);
    }
}

bool EntrySuggestionGrids::QTHKeyUp(QLineEdit& field, const QKeyEvent& key) {
    if (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F12)
        return false;
    // The keypad flag is masked out and Alt must be the one modifier left: Ctrl+Alt+Backspace does
    // not count as the layout swap.
    const bool altOnly = (key.modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
    if (key.key() == Qt::Key_Backspace && altOnly) {
        if (field.text().isEmpty())
            return false;
        // Read before setText, which moves the cursor to the end of the text.
        const int caret = field.cursorPosition();
        {
            // The re-typed word is not a change the operator typed.
            const QSignalBlocker blocker(field);
            field.setText(SwapKeyboardLayout(field.text()));
        }
        field.setCursorPosition(caret);
        return true;
    }
    if (key.key() != Qt::Key_Backspace && !IsLayoutKeyText(key.text()))
        return false;
    if (&field == &qth_ && aQTH1.isChecked())
        ShowSuggestions(SuggestionGrid::City, field.text());
    else if (&field == &name_ && aname1.isChecked())
        ShowSuggestions(SuggestionGrid::Name, field.text());
    return false;
}

void EntrySuggestionGrids::ShowSuggestions(SuggestionGrid grid, const QString& typed) {
    if (!lookup_)
        return;
    // Trimming serves the blank test alone; other text goes to the lookup with its spaces, as
    // typed.
    const QString text = typed.trimmed().isEmpty() ? kMatchesNothing : typed;
    const QStringList found = lookup_(
        grid == SuggestionGrid::Name ? SuggestionLists::List::Names : SuggestionLists::List::Cities, text);
    QListView& view = Grid(grid);
    if (found.isEmpty()) {
        view.hide();
        return;
    }
    auto* model = static_cast<QStringListModel*>(view.model());
    model->setStringList(found);
    // A preselected first row lets Enter take it as soon as the grid has the focus.
    view.setCurrentIndex(model->index(0));
    QLineEdit& field = Field(grid);
    const QPoint below = field.mapTo(&panel_, QPoint(0, field.height()));
    // The height follows the row count up to 8, so 12 finds give 8 rows and the rest scroll. Three
    // rows of 20 pixels with a frame of 1 give 3 * 20 + 2 * 1 = 62.
    const int rows = std::min<int>(int(found.size()), 8);
    view.setGeometry(below.x(), below.y(), std::max(field.width(), 160),
                     rows * view.sizeHintForRow(0) + 2 * view.frameWidth());
    view.show();
    view.raise();
    Grid(grid == SuggestionGrid::Name ? SuggestionGrid::City : SuggestionGrid::Name).hide();
}

bool EntrySuggestionGrids::Shown(SuggestionGrid grid) const {
    return Grid(grid).isVisible();
}

void EntrySuggestionGrids::Focus(SuggestionGrid grid) {
    Grid(grid).setFocus();
}

void EntrySuggestionGrids::HideAll() {
    NameGrid.hide();
    CityGrid.hide();
}

QString EntrySuggestionGrids::Selected(SuggestionGrid grid) const {
    return Grid(grid).currentIndex().data().toString();
}

// When nothing is selected the typed text stays. The signal goes out last, so a receiver that
// moves the focus is not overruled by the setFocus here.
void EntrySuggestionGrids::Take(SuggestionGrid grid, bool moveOn) {
    const QString chosen = Selected(grid);
    QLineEdit& field = Field(grid);
    if (!chosen.isEmpty())
        field.setText(chosen);
    Grid(grid).hide();
    field.setFocus();
    field.end(false);
    if (moveOn)
        emit SuggestionTaken(field);
}

bool EntrySuggestionGrids::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const SuggestionGrid grid = watched == &NameGrid ? SuggestionGrid::Name : SuggestionGrid::City;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Take(grid, true);
        return true;
    }
    // Esc drops the grid but keeps what was typed; returning true keeps the list view from
    // handling the key.
    if (key->key() == Qt::Key_Escape) {
        Grid(grid).hide();
        Field(grid).setFocus();
        Field(grid).end(false);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
