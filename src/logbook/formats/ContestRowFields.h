#pragma once

class QsoRowView;
struct QsoRecord;

// The columns the contest reports write (call, date, time, frequency, band,
// mode, both reports, note), read from a stored row into qso; its other
// fields are left as they are.
void ReadContestRowFields(const QsoRowView& row, QsoRecord& qso);
