#pragma once

#include "core/ProgressSink.h"

#include <QProgressBar>

#include <algorithm>

// A window's own progress bar follows a run as well as the progress sink it
// passes everything on to, which keeps taking Esc and the caption.
class BarProgress final : public ProgressSink {
public:
    BarProgress(QProgressBar& bar, ProgressSink& next) : bar_(bar), next_(next) {}
    bool Progress(int max, int position) override {
        bar_.setValue(std::clamp(position, 0, bar_.maximum()));
        return next_.Progress(max, position);
    }
    void SetCaption(const QString& caption) override { next_.SetCaption(caption); }

private:
    QProgressBar& bar_;
    ProgressSink& next_;
};
