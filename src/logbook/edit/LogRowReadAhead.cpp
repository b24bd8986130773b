/*
 * Keeps one batch of rows in reserve: Next waits for the read under way, swaps its rows into the
 * caller's vector and starts the following read into the vector it got back.
 */
#include "logbook/edit/LogRowReadAhead.h"

#include "core/ProgressSink.h"
#include "data/log/LogRowBatches.h"

#include <QtConcurrent/QtConcurrentRun>

LogRowReadAhead::LogRowReadAhead(LogRowBatches& batches, int size, ProgressSink& progress)
    : batches_(batches), size_(size), progress_(progress) {
    thread_.setMaxThreadCount(1);
}

LogRowReadAhead::~LogRowReadAhead() {
    if (running_)
        reading_.waitForFinished();
}

bool LogRowReadAhead::Next(std::vector<QsoRecord>& rows) {
    if (!started_) {
        started_ = true;
        StartReading();
    }
    Wait();
    // Rethrown here so a failed read surfaces on the caller's thread; the exchange clears
    // failure_, and a later call finds aheadRead_ false and reports the end of the rows.
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
    if (!aheadRead_) {
        rows.clear();
        return false;
    }
    std::swap(rows, ahead_);
    StartReading();
    return true;
}

void LogRowReadAhead::StartReading() {
    const auto read = [this] {
        try {
            aheadRead_ = batches_.NextBatch(size_, ahead_);
        } catch (...) {
            aheadRead_ = false;
            failure_ = std::current_exception();
        }
    };
    if (!batches_.OwnConnection()) {
        read();
        return;
    }
    running_ = true;
    reading_ = QtConcurrent::run(&thread_, read);
}

void LogRowReadAhead::Wait() {
    if (!running_)
        return;
    progress_.WaitFor(reading_);
    running_ = false;
}
