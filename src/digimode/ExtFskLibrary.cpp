/*
 * Loads a keying library at run time and forwards calls to its five C functions. Load returns an
 * object with all five pointers set, or null with an error text, so the other methods use the
 * pointers unchecked. Until Open succeeds, and again after Close, nothing is keyed and IsTxBusy
 * answers false.
 */
#include "digimode/ExtFskLibrary.h"

std::unique_ptr<ExtFskLibrary> ExtFskLibrary::Load(const QString& name, QString* error)
{
    std::unique_ptr<ExtFskLibrary> fsk(new ExtFskLibrary);
    fsk->library_.setFileName(name);
    if (!fsk->library_.load()) {
        if (error)
            *error = fsk->library_.errorString();
        return nullptr;
    }
    fsk->open_ = reinterpret_cast<OpenFn>(fsk->library_.resolve("extfskOpen"));
    fsk->close_ = reinterpret_cast<CloseFn>(fsk->library_.resolve("extfskClose"));
    fsk->busy_ = reinterpret_cast<BusyFn>(fsk->library_.resolve("extfskIsTxBusy"));
    fsk->put_ = reinterpret_cast<PutFn>(fsk->library_.resolve("extfskPutChar"));
    fsk->ptt_ = reinterpret_cast<PttFn>(fsk->library_.resolve("extfskSetPTT"));
    if (!fsk->open_ || !fsk->close_ || !fsk->busy_ || !fsk->put_ || !fsk->ptt_) {
        if (error)
            *error = QStringLiteral("%1 lacks the FSK keying entry points").arg(name);
        return nullptr;
    }
    return fsk;
}

ExtFskLibrary::~ExtFskLibrary() { Close(); }

bool ExtFskLibrary::Open(int para)
{
    // Once open, a further call returns true and its para is not used; a failed open can be tried
    // again.
    if (!opened_)
        opened_ = open_(para) != 0;
    return opened_;
}

void ExtFskLibrary::Close()
{
    if (!opened_)
        return;
    // The transmitter is released while the library is still open.
    ptt_(0);
    close_();
    opened_ = false;
}

bool ExtFskLibrary::IsTxBusy() { return opened_ && busy_() != 0; }

void ExtFskLibrary::PutChar(int code)
{
    // ITA2 codes have five bits, so higher ones are cut off: 37 goes out as 5.
    if (opened_)
        put_(uint8_t(code & 0x1F));
}

void ExtFskLibrary::SetPTT(bool tx)
{
    if (opened_)
        ptt_(tx ? 1 : 0);
}
