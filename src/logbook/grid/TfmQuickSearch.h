#pragma once

#include <QLineEdit>
#include <QTimer>
#include <QWidget>

// "Quick search": the small stay-on-top window that typing a call in the log
// grid opens. It holds the search text, upper case with letters of the Russian
// layout turned into their Latin keys, and asks for the search 50 ms after the
// last change. Enter asks for the next match, Esc closes; closing releases the
// window, so the next character typed opens a new one.
class TfmQuickSearch : public QWidget {
    Q_OBJECT
public:
    explicit TfmQuickSearch(QWidget* parent = nullptr);
    ~TfmQuickSearch() override;

    QLineEdit eQuickSearch;
    QTimer QuickSearchTimer;

    QString SearchText() const { return eQuickSearch.text(); }
    void AppendCharacter(QChar character);
    void RemoveLastCharacter();

    // The timer's end: announces the search for the text now shown.
    void QuickSearchTimerTimer();

signals:
    void SearchTextChanged(const QString& text);
    void SearchRequested(const QString& text);
    void NextMatchRequested(const QString& text);
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void eQuickSearchChange();
};
