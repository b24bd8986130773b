#pragma once

#include <QList>
#include <QString>

// The header items of the EDI reports, kept in EDI/EDI.xml: a root element
// "ediformat" holding "REG1TEST", whose child elements are the items (element
// name and text) in the order they are written to a report.
class EdiHeaderStore {
public:
    struct Item {
        QString Name;
        QString Value;
        bool operator==(const Item&) const = default;
    };

    // The complete header with the values "Restore default" writes.
    static EdiHeaderStore Defaults();

    // A missing or unreadable file leaves the store as it was and returns false.
    bool Load(const QString& path);
    // Writes the whole file anew; false with the reason in *error.
    bool Save(const QString& path, QString* error = nullptr) const;

    const QList<Item>& Items() const { return items_; }
    QString Value(const QString& name) const;
    // Changes the item of that name (added at the end when missing).
    void SetValue(const QString& name, const QString& value);

private:
    QList<Item> items_;
    QString rootText_;
};
