#pragma once

#include "digimode/cw/CwTxText.h"

class QTextDocument;

// A TX window's document as the CW keying reads it.
class DocumentCwTxText : public CwTxText {
public:
    explicit DocumentCwTxText(QTextDocument& document) : document_(document) {}

    QString Text() const override;
    void MarkSent(int index) override;
    void Clear() override;

private:
    QTextDocument& document_;
};
