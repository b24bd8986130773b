#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>

#include <functional>

class QPlainTextEdit;

// The TX window's popup: the clipboard commands and "Clear". Text before the
// sent position has gone to the engine: Cut, "Clear selection" and Paste are
// offered only where they leave it as it is, as typing does.
class TxWindowMenu : public QObject {
    Q_OBJECT
public:
    struct Offered {
        bool Copy = false;
        bool Cut = false; // also "Clear selection"
        bool Paste = false;
        bool operator==(const Offered&) const = default;
    };
    // selection [start, end) of the TX window; characters before sentPos are sent.
    static Offered Rules(int selectionStart, int selectionEnd, int sentPos, bool clipboardHasText);

    // clearAll: the "Clear" item, which empties the window; sentPos: the sent position now.
    TxWindowMenu(QPlainTextEdit& txWindow, QAction& clearAll, std::function<int()> sentPos);

    QMenu TxWindowsPopupMenu;
    QAction Copy1{QStringLiteral("Copy")};
    QAction Cut1{QStringLiteral("Cut  selection")};
    QAction Paste1{QStringLiteral("Paste")};
    QAction ClearSelection1{QStringLiteral("Clear selection")};

    // The items offered for the window as it is now.
    void RefreshItems();

private:
    QPlainTextEdit& txWindow_;
    std::function<int()> sentPos_;
};
