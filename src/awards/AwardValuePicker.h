#pragma once

#include <QComboBox>
#include <QDialog>
#include <QList>
#include <QPair>

// The small modal editor that picks one item of a file award for a contact:
// the list shows key + separator + description (the key alone without one)
// and holds the key; "Clear" empties the value. Every change of the text
// shows it and that item's description, when it has one, in the caption; an
// empty value shows the award's name again.
class AwardValuePicker : public QDialog {
    Q_OBJECT
public:
    AwardValuePicker(const QString& name, const QString& award, const QList<QPair<QString, QString>>& items,
                     const QString& separator, const QString& value, QWidget* parent = nullptr);

    // The chosen key; empty after "Clear".
    QString Value() const;

    QComboBox AwardsValue;

private:
    void ShowDescription();

    QString award_;
    QList<QPair<QString, QString>> items_;
};
