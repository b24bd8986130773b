#pragma once

#include <QLineEdit>
#include <QWidget>

// "Quick search": the small stay-on-top window that typing a call in the log
// grid opens. It holds the search text; each change is announced, and closing
// the window releases it, so the next character typed opens a new one.
class TfmQuickSearch : public QWidget {
    Q_OBJECT
public:
    explicit TfmQuickSearch(QWidget* parent = nullptr);

    QLineEdit eQuickSearch;

    QString SearchText() const { return eQuickSearch.text(); }
    void AppendCharacter(QChar character);
    void RemoveLastCharacter();

signals:
    void SearchTextChanged(const QString& text);
};
