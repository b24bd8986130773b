#pragma once

#include "data/log/QslManagerLookup.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QTableView;

// The QSL manager list: the rows of the manager table with a call search. Typing
// a call moves to the first row whose call starts with it (or, when none does,
// with its home call); OK or a double click chooses the row's manager.
class TfmManager : public QDialog {
    Q_OBJECT
public:
    TfmManager(QList<QslManagerLookup::Row> rows, const QString& call, QWidget* parent = nullptr);

    QLineEdit* Callsign;
    QTableView* ManagerGrid;

    // The row the search found or the user chose; -1 for none.
    int CurrentRow() const;
    // The chosen row's manager; empty when no row is current.
    QString ChosenManager() const;

    void CallsignChange(const QString& text);

private:
    // The first row whose call starts with the text; -1 when none does.
    int FirstRowStartingWith(const QString& text) const;

    QList<QslManagerLookup::Row> rows_;
};
