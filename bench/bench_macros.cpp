// The digital window's macro interpreter: a 2,000-character macro that uses
// every token, expanded from entry values; reported as macros per second and
// characters per second (the aim is well under half a millisecond a macro).
#include "digimode/macros/MacroFieldProvider.h"
#include "digimode/macros/MacroInterpreter.h"

#include <benchmark/benchmark.h>

namespace {

// Measures macro expansion with nothing but the interpreter at work: this provider answers from
// constants, so no log, radio or clock affects the time. EveryTokenMacro builds the text once,
// before timing starts, and each iteration runs the interpreter over that same text and provider.
// The entry values are kept fixed so that runs can be compared.
class BenchFields : public MacroFieldProvider {
public:
    QString Text(MacroField field) const override {
        switch (field) {
        case MacroField::Calling: return QStringLiteral("Q1ABC");
        // Some values hold text that looks like a token, here <TX> and below <CTIME>, so the input
        // also covers markup arriving through a field.
        case MacroField::Name: return QStringLiteral("Ivan <TX>");
        case MacroField::CallStatusCaption: return QStringLiteral(" Q1ABC !^ 01.02.25 20M BPSK31^!");
        case MacroField::ContestNumber: return QStringLiteral("599 013 <CTIME>");
        case MacroField::TxPrefix: return QStringLiteral(".");
        default: return QStringLiteral("value");
        }
    }
    QTime LogTime() const override { return QTime(12, 34, 56); }
    int DxLocalHour() const override { return 15; }
    bool ContestMode() const override { return true; }
    bool UseRst() const override { return true; }
};

QString EveryTokenMacro() {
    const QString tokens = QStringLiteral(
        "<SPLITOFF><QUEUED><NETon><AUTOCQ><CLEARRWINDOW><SAVEQSO><TX><LASTQSO><QSO_B4> <CALL> <RSTS> <RSTR> "
        "<NAME> <NAMEF> <QTH> <MYCALL> <MYNAME> <MYQTH> <MYWWLOC><CR><LF><RX> <GAL> <GA> <WX> <VER> <MODE> "
        "<FREQ> <QSLvia> <DATE> <TIME> <LOCALTIME> <AZ> <DIST> <NRr> <CTIME> <PREVCALL> <PREVNRS> <NR> <RST> "
        "<TEXTFIRST> <NUMBER> <TEXTLAST> <CW:DE<MYCALL>> <SETFREQ:1500> <CATCMDHEX:FEFE94E0FD> <CATCMD:FA1;> "
        "cq cq de ");
    QString text;
    // Whole copies are added until 2,000 characters are reached, then the excess is cut, which may
    // leave an unfinished token at the end.
    while (text.size() < 2000)
        text += tokens;
    return text.left(2000);
}

void BM_MacroEveryToken(benchmark::State& state) {
    const BenchFields fields;
    const QString text = EveryTokenMacro();
    for (auto _ : state) {
        MacroRun run = MacroInterpreter::Run(text, fields, {});
        benchmark::DoNotOptimize(run);
    }
    state.SetItemsProcessed(state.iterations());
    // QString counts UTF-16 units, so the reported bytes per second are really characters: 2,000
    // for each iteration.
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_MacroEveryToken)->Unit(benchmark::kMicrosecond);

} // namespace
