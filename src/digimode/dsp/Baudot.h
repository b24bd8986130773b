#pragma once

#include <QString>

#include <optional>
#include <vector>

// ITA2 five-bit code with letter and figure shifts. Lower-case letters go out
// as capitals; characters the code lacks are left out.
class BaudotEncoder {
public:
    // The codes for c, with a shift code first when c needs the other case.
    std::vector<int> Encode(QChar c);
    // Forces a shift code before the next character (the start of a transmission).
    void Reset() { figures_ = std::nullopt; }

private:
    std::optional<bool> figures_;
};

class BaudotDecoder {
public:
    // The character of one received code; shift codes change the case and give nothing.
    std::optional<QChar> Decode(int code);

private:
    bool figures_ = false;
};
