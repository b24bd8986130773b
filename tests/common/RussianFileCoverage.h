#pragma once

#include "platform/DataFolder.h"
#include "widgets/FormTranslator.h"

#include <QAbstractItemView>
#include <QRegularExpression>
#include <QWidget>

#include <optional>
#include <string>

// The texts of a window that the shipped Russian file has no entry for (texts
// without a letter, numbers and arrows, need none), and the column titles
// that kept their English text although the file translates them. Texts the
// window builds from data (a port, a version) are not captions.
inline std::string TextsMissingFromTheRussianFile(QWidget& window, bool titlesTaken = true,
                                                  const QStringList& notCaptions = {}) {
    const std::optional<FormTranslator> shipped =
        FormTranslator::FromFile(DataFolder::SharePath() + QStringLiteral("LanguageFile"));
    if (!shipped)
        return "(the shipped file cannot be read)";
    FormTranslator translator = *shipped;
    translator.TranslateForm(&window);
    QStringList missing;
    for (const QString& line : translator.Lines()) {
        if (shipped->Lines().contains(line))
            continue;
        // A text without an entry is added as "text=text"; a text with "=" or
        // a line end in it can have no entry.
        const QString english = line.left((line.size() - 1) / 2);
        if (!english.contains(QLatin1Char('=')) && !english.contains(QLatin1Char('\n')) &&
            !notCaptions.contains(english) &&
            english.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            missing << english;
    }
    FormTranslator lookup = *shipped;
    for (const QAbstractItemView* view : titlesTaken ? window.findChildren<QAbstractItemView*>()
                                                    : QList<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        for (int column = 0; model && column < model->columnCount(); ++column) {
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            if (!title.isEmpty() && lookup.TranslateText(title) != title)
                missing << QStringLiteral("column title not taken: ") + title;
        }
    }
    return missing.join(QStringLiteral(" | ")).toStdString();
}
