#pragma once

#include "data/log/SuggestionLists.h"
#include "logbook/entry/EntryField.h"

#include <QAction>
#include <QListView>
#include <QObject>
#include <QStringListModel>

#include <functional>

class QKeyEvent;
class QLineEdit;

// The name and QTH suggestions under the entry fields: while the operator
// types, the names and towns learned from earlier contacts that begin with
// the typed text are offered in a small grid; Enter or a double click takes
// one. Alt+Backspace re-types a word typed in the wrong keyboard layout.
class EntrySuggestionGrids : public QObject {
    Q_OBJECT
public:
    // The learned texts that begin with the typed text; may throw DatabaseError.
    using Lookup = std::function<QStringList(SuggestionLists::List, const QString&)>;

    // The grids float over the panel under the two fields.
    EntrySuggestionGrids(QLineEdit& name, QLineEdit& qth, QWidget& panel, QObject* parent = nullptr);

    QListView NameGrid;
    QListView CityGrid;
    // "Offer from the list....": "a name" and "a QTH", both checked at start.
    QAction aname1;
    QAction aQTH1;

    void SetLookup(Lookup lookup) { lookup_ = std::move(lookup); }

    // The key-up of the Name and QTH fields; true when the key was consumed.
    bool QTHKeyUp(QLineEdit& field, const QKeyEvent& key);
    bool Shown(SuggestionGrid grid) const;
    void Focus(SuggestionGrid grid);
    void HideAll();
    // The suggestion currently selected in a grid.
    QString Selected(SuggestionGrid grid) const;

signals:
    // Enter took a suggestion: the focus goes on to the field after it.
    void SuggestionTaken(QLineEdit& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowSuggestions(SuggestionGrid grid, const QString& typed);
    void Take(SuggestionGrid grid, bool moveOn);
    QListView& Grid(SuggestionGrid grid) { return grid == SuggestionGrid::Name ? NameGrid : CityGrid; }
    const QListView& Grid(SuggestionGrid grid) const {
        return grid == SuggestionGrid::Name ? NameGrid : CityGrid;
    }
    QLineEdit& Field(SuggestionGrid grid) { return grid == SuggestionGrid::Name ? name_ : qth_; }

    QLineEdit& name_;
    QLineEdit& qth_;
    QWidget& panel_;
    QStringListModel names_;
    QStringListModel cities_;
    Lookup lookup_;
};
