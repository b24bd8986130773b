#pragma once

// The contest window's serial number, renewed after every change of the open
// log while that window exists. The contest window implements it.
class ContestSerialNumber {
public:
    virtual ~ContestSerialNumber() = default;
    virtual void UpdateSerialNumber() = 0;
};
