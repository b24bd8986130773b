#pragma once

#include "core/QsoRecord.h"
#include "logbook/formats/ContestRowFields.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

// Formats the rows of a walk on the thread pool while the calling thread reads
// on: the contest columns of the rows are handed over in chunks as bytes, each
// chunk is made into records and formatted into a Part on the pool, and
// the parts are merged on the calling thread in the order of the rows. At most
// a few chunks wait at a time, so memory stays bounded on a log of millions.
template <typename Part> class OrderedRowChunks {
public:
    using Format = std::function<Part(const std::vector<QsoRecord>& rows)>;
    using Merge = std::function<void(Part&& part)>;

    OrderedRowChunks(Format format, Merge merge)
        : format_(std::move(format)), merge_(std::move(merge)), rows_(kChunk) {}
    // A walk that ends early (a cancel, an error) leaves no work running on its rows.
    ~OrderedRowChunks() {
        for (QFuture<Part>& part : pending_)
            part.waitForFinished();
    }
    OrderedRowChunks(const OrderedRowChunks&) = delete;
    OrderedRowChunks& operator=(const OrderedRowChunks&) = delete;

    // The contest columns of the current row of a walk.
    void Add(const QsoRowView& row) {
        rows_.Add(row);
        if (rows_.Size() < kChunk)
            return;
        Submit();
        // Parts done meanwhile are merged; too many waiting ones hold the reading back.
        while (!pending_.empty() && (pending_.front().isFinished() || pending_.size() > kMaxPending))
            MergeFront();
    }

    // The rest of the rows formatted and every part merged.
    void Finish() {
        if (!rows_.Empty())
            Submit();
        while (!pending_.empty())
            MergeFront();
    }

private:
    static constexpr std::size_t kChunk = 4096;
    static constexpr std::size_t kMaxPending = 16;

    void Submit() {
        pending_.push_back(QtConcurrent::run(
            [format = format_, rows = std::move(rows_)] { return format(rows.Records()); }));
        rows_ = ContestRowBytes(kChunk);
    }
    void MergeFront() {
        Part part = pending_.front().takeResult();
        pending_.pop_front();
        merge_(std::move(part));
    }

    Format format_;
    Merge merge_;
    ContestRowBytes rows_;
    std::deque<QFuture<Part>> pending_;
};
