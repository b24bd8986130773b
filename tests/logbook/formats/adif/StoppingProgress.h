#pragma once

#include "core/ProgressSink.h"

// Sets the stop flag once an export has reported a given position, as Esc
// in the progress window does.
class StoppingProgress : public ProgressSink {
public:
    StoppingProgress(bool& flag, int at) : flag_(flag), at_(at) {}
    bool Progress(int, int position) override {
        if (position >= at_)
            flag_ = true;
        return true;
    }
    void SetCaption(const QString&) override {}

private:
    bool& flag_;
    int at_;
};
