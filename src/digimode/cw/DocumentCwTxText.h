#pragma once

#include "digimode/cw/CwTxText.h"

#include <functional>

class QTextDocument;

// A TX window's document as the CW keying reads it; the caret comes from the
// edit that shows it.
class DocumentCwTxText : public CwTxText {
public:
    DocumentCwTxText(QTextDocument& document, std::function<int()> caret)
        : document_(document), caret_(std::move(caret)) {}

    QString Text() const override;
    int Caret() const override { return caret_(); }
    void MarkSent(int index) override;
    void Clear() override;

private:
    QTextDocument& document_;
    std::function<int()> caret_;
};
