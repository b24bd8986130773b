// An FSK keying library for the tests: records what the modem asks of it.
#include <cstdint>
#include <string>

namespace {
std::string journal;
int busyCalls = 0;
} // namespace

extern "C" {

int32_t extfskOpen(int32_t)
{
    journal += "open ";
    return 1;
}

void extfskClose() { journal += "close "; }

// Busy for two questions after each character, as a keyer sending it would be.
int32_t extfskIsTxBusy() { return busyCalls > 0 ? busyCalls-- : 0; }

void extfskPutChar(uint8_t c)
{
    journal += std::to_string(int(c)) + " ";
    busyCalls = 2;
}

void extfskSetPTT(int32_t tx) { journal += tx ? "ptt1 " : "ptt0 "; }

const char* extfskTestJournal() { return journal.c_str(); }
}
