#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <QVariant>

// The horizontal column titles of a model that take a new text (the window's
// language); the model's headerData and setHeaderData hand over to it.
class ColumnTitles {
public:
    explicit ColumnTitles(QStringList titles) : titles_(std::move(titles)) {}

    QVariant Title(int section) const {
        return section >= 0 && section < titles_.size() ? QVariant(titles_[section]) : QVariant();
    }
    // False for a section or role without a title.
    bool Set(QAbstractItemModel& model, int section, Qt::Orientation orientation, const QVariant& value, int role) {
        if (orientation != Qt::Horizontal || section < 0 || section >= titles_.size() ||
            (role != Qt::DisplayRole && role != Qt::EditRole))
            return false;
        titles_[section] = value.toString();
        emit model.headerDataChanged(orientation, section, section);
        return true;
    }

private:
    QStringList titles_;
};
