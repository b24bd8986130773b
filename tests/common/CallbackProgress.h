#pragma once

#include "core/ProgressSink.h"

#include <functional>

// Reports to a callback, so a test can press Esc at a given step.
class CallbackProgress final : public ProgressSink {
public:
    std::function<void(int max, int position)> OnProgress;
    bool Progress(int max, int position) override {
        if (OnProgress)
            OnProgress(max, position);
        return true;
    }
    void SetCaption(const QString&) override {}
};
