#pragma once

// The menu "Assign ENTER key".
enum class EnterKeyOption {
    PileUp,         // ForworkinthemodeofPileup1: Enter in any field saves
    SaveCurrentQso, // ForsavingofcurrentQSO1: a second Enter in the call field saves
    None,           // NoneSaveKeyInter: Enter only moves on
};
