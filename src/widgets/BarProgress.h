#pragma once

#include "core/ProgressSink.h"

#include <QProgressBar>

#include <algorithm>

// A window's own progress bar follows a run as well as the progress sink it
// passes everything on to, which keeps taking Esc and the caption.
class BarProgress final : public ProgressSink {
public:
    // With takeRange, the bar's maximum follows the steps reported.
    BarProgress(QProgressBar& bar, ProgressSink& next, bool takeRange = false)
        : bar_(bar), next_(next), takeRange_(takeRange) {}
    bool Progress(int max, int position) override {
        if (takeRange_ && max > 0)
            bar_.setMaximum(max);
        bar_.setValue(std::clamp(position, 0, bar_.maximum()));
        return next_.Progress(max, position);
    }
    void SetCaption(const QString& caption) override { next_.SetCaption(caption); }

private:
    QProgressBar& bar_;
    ProgressSink& next_;
    bool takeRange_ = false;
};
