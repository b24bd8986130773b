#pragma once

#include "logbook/services/upload/UploadRequest.h"

#include <QByteArray>
#include <QString>

// What a service answered to one upload, read whole after it closed the
// connection: the status line's code and the body.
struct UploadReply {
    int Status = 0; // 0: no status line came
    QByteArray Body;

    static UploadReply Parse(const QByteArray& raw);

    // Only a 2xx answer whose body the service marks as taken removes an
    // upload from the queue: HRDLog's <insert> count without an <error>;
    // eQSL's "Result:" line without an "Error:"; the UARL log's answer
    // without an "Error". A duplicate the service already holds counts as
    // taken, since sending it again cannot change the answer.
    bool Accepted(UploadService service) const;
};
