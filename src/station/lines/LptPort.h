#pragma once

#include <QtGlobal>

// The three registers of one printer port: data 0, status 1, control 2.
class LptPort {
public:
    enum Register { Data = 0, Status = 1, Control = 2 };

    virtual ~LptPort() = default;
    virtual bool ReadRegister(int reg, quint8& value) = 0;
    virtual bool WriteRegister(int reg, quint8 value) = 0;
};
