#include "logbook/grid/TfmQuickSearch.h"

#include <QVBoxLayout>

TfmQuickSearch::TfmQuickSearch(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), eQuickSearch(this) {
    setObjectName(QStringLiteral("TfmQuickSearch"));
    setWindowTitle(QStringLiteral("Quick search"));
    setAttribute(Qt::WA_DeleteOnClose);
    eQuickSearch.setObjectName(QStringLiteral("eQuickSearch"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(&eQuickSearch);
    resize(180, sizeHint().height());
    connect(&eQuickSearch, &QLineEdit::textChanged, this, &TfmQuickSearch::SearchTextChanged);
}

void TfmQuickSearch::AppendCharacter(QChar character) {
    eQuickSearch.setText(eQuickSearch.text() + character);
    eQuickSearch.end(false);
}

void TfmQuickSearch::RemoveLastCharacter() {
    QString text = eQuickSearch.text();
    text.chop(1);
    eQuickSearch.setText(text);
}
