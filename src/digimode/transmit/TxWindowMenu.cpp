#include "digimode/transmit/TxWindowMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

TxWindowMenu::Offered TxWindowMenu::Rules(int selectionStart, int selectionEnd, int sentPos,
                                          bool clipboardHasText) {
    const bool selected = selectionEnd > selectionStart;
    const bool unsent = selectionStart >= sentPos;
    return {selected, selected && unsent, clipboardHasText && unsent};
}

TxWindowMenu::TxWindowMenu(QPlainTextEdit& txWindow, QAction& clearAll, std::function<int()> sentPos)
    : QObject(&txWindow), txWindow_(txWindow), sentPos_(std::move(sentPos)) {
    TxWindowsPopupMenu.setObjectName(QStringLiteral("TxWindowsPopupMenu"));
    Copy1.setObjectName(QStringLiteral("Copy1"));
    Cut1.setObjectName(QStringLiteral("Cut1"));
    Paste1.setObjectName(QStringLiteral("Paste1"));
    ClearSelection1.setObjectName(QStringLiteral("ClearSelection1"));
    TxWindowsPopupMenu.addActions({&Copy1, &Cut1, &Paste1, &ClearSelection1});
    TxWindowsPopupMenu.addSeparator();
    TxWindowsPopupMenu.addAction(&clearAll);

    connect(&Copy1, &QAction::triggered, &txWindow, &QPlainTextEdit::copy);
    connect(&Cut1, &QAction::triggered, &txWindow, &QPlainTextEdit::cut);
    connect(&Paste1, &QAction::triggered, &txWindow, &QPlainTextEdit::paste);
    connect(&ClearSelection1, &QAction::triggered, this, [this] { txWindow_.textCursor().removeSelectedText(); });
    connect(&TxWindowsPopupMenu, &QMenu::aboutToShow, this, &TxWindowMenu::RefreshItems);
    txWindow.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&txWindow, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        TxWindowsPopupMenu.popup(txWindow_.viewport()->mapToGlobal(pos));
    });
}

void TxWindowMenu::RefreshItems() {
    const QTextCursor cursor = txWindow_.textCursor();
    const Offered offered = Rules(cursor.selectionStart(), cursor.selectionEnd(), sentPos_(),
                                  !QApplication::clipboard()->text().isEmpty());
    Copy1.setEnabled(offered.Copy);
    Cut1.setEnabled(offered.Cut);
    ClearSelection1.setEnabled(offered.Cut);
    Paste1.setEnabled(offered.Paste);
}
