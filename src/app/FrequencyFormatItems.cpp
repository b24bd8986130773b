/*
 * Keeps five exclusive menu actions in step with a table of formats, names and captions. kItems
 * and items_ are parallel: the same index means the same format in both, and the constructor,
 * Checked and Check rely on that. Clicks leave as FormatChosen, while Restore and Save carry the
 * choice through the store.
 */
#include "app/FrequencyFormatItems.h"

#include "widgets/FormStorage.h"

#include <QMenu>

namespace {

struct ItemText {
    FrequencyFormat format;
    const char* name;
    const char* caption;
};

const std::array<ItemText, 5> kItems = {{
    {FrequencyFormat::Freqformat1, "Freqformat1", "Freq format 14.122.89"},
    {FrequencyFormat::Freqformat2, "Freqformat2", "Freq format 14.12289"},
    {FrequencyFormat::Freqformat3, "Freqformat3", "Freq format 14.122"},
    {FrequencyFormat::Freqformat4, "Freqformat4", "Freq format 14"},
    {FrequencyFormat::Freqformat5, "Freqformat5", "Freq format 14122.8"},
}};

// For Freqformat3 this gives "Freqformat3_Checked".
QString CheckedValueName(const ItemText& item) {
    return QString::fromLatin1(item.name) + QStringLiteral("_Checked");
}

} // namespace

FrequencyFormatItems::FrequencyFormatItems(QObject* parent)
    : QObject(parent),
      Group(this), items_{&Freqformat1, &Freqformat2, &Freqformat3, &Freqformat4, &Freqformat5} {
    Group.setExclusive(true);
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        QAction* item = items_[i];
        item->setObjectName(QString::fromLatin1(kItems[i].name));
        item->setText(QString::fromLatin1(kItems[i].caption));
        item->setCheckable(true);
        Group.addAction(item);
        // triggered follows a click but not setChecked, so Check and Restore change the choice
        // without emitting FormatChosen.
        connect(item, &QAction::triggered, this,
                [this, format = kItems[i].format] { emit FormatChosen(format); });
    }
    Freqformat1.setChecked(true);
}

QMenu* FrequencyFormatItems::AddMenu(QMenu& parent) {
    QMenu* menu = parent.addMenu(QStringLiteral("Freq format"));
    menu->setObjectName(QStringLiteral("Freqformat"));
    for (QAction* item : items_)
        menu->addAction(item);
    return menu;
}

FrequencyFormat FrequencyFormatItems::Checked() const {
    for (std::size_t i = 0; i < kItems.size(); ++i)
        if (items_[i]->isChecked())
            return kItems[i].format;
    return FrequencyFormat::None;
}

// The exclusive group unchecks the previous item; a format that is not in the table, such as None,
// changes nothing.
void FrequencyFormatItems::Check(FrequencyFormat format) {
    for (std::size_t i = 0; i < kItems.size(); ++i)
        if (kItems[i].format == format)
            items_[i]->setChecked(true);
}

void FrequencyFormatItems::Restore(const FormStorage& store, const QString& window) {
    for (const ItemText& item : kItems) {
        if (store.ReadValue(window, CheckedValueName(item), false).toBool()) {
            Check(item.format);
            return;
        }
    }
}

// All five values are written, so the true of an earlier choice becomes false and cannot win in
// Restore.
void FrequencyFormatItems::Save(FormStorage& store, const QString& window) const {
    const FrequencyFormat checked = Checked();
    for (const ItemText& item : kItems)
        store.SaveValue(window, CheckedValueName(item), item.format == checked);
}
