#pragma once

#include <QLibrary>
#include <QString>

#include <cstdint>
#include <memory>

// An outside FSK keying library, loaded at run time by these C entry points:
//   int32_t extfskOpen(int32_t para);   non-zero when the keyer is ready
//   void    extfskClose(void);
//   int32_t extfskIsTxBusy(void);       non-zero while a character is being keyed
//   void    extfskPutChar(uint8_t c);   one ITA2 code (0..31), shifts included
//   void    extfskSetPTT(int32_t tx);   1 transmit, 0 receive
// A library without all five is not used.
class ExtFskLibrary {
public:
    // name: a path or a library name QLibrary resolves ("Extfsk" finds libExtfsk.so).
    static std::unique_ptr<ExtFskLibrary> Load(const QString& name, QString* error);
    ~ExtFskLibrary();

    bool Open(int para);
    void Close();
    bool IsTxBusy();
    void PutChar(int code);
    void SetPTT(bool tx);

private:
    ExtFskLibrary() = default;
    using OpenFn = int32_t (*)(int32_t);
    using CloseFn = void (*)();
    using BusyFn = int32_t (*)();
    using PutFn = void (*)(uint8_t);
    using PttFn = void (*)(int32_t);

    QLibrary library_;
    OpenFn open_ = nullptr;
    CloseFn close_ = nullptr;
    BusyFn busy_ = nullptr;
    PutFn put_ = nullptr;
    PttFn ptt_ = nullptr;
    bool opened_ = false;
};
