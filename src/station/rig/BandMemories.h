#pragma once

#include <QString>

#include <array>

class FormStorage;

// The 14 band memories of the rig panel: the last frequency used on each band,
// kept as "freq1".."freq14" in the panel's settings.
class BandMemories {
public:
    struct Band {
        int Number;          // 1..14, the band button's tag
        const char* Caption; // of the band button
        int KeyKhz;          // the band's kHz text as FrequencyToKhzText gives it
        int DefaultHz;
    };
    static const std::array<Band, 14>& Bands();
    // The memory number of a band key ("14000" gives 5); 0 for any other text.
    static int NumberOfKey(const QString& khzText);

    explicit BandMemories(FormStorage& storage);

    // Hz; the band's default when nothing is stored. number: 1..14.
    int Memory(int number) const;
    void Store(int number, int hz);

private:
    FormStorage& storage_;
};
