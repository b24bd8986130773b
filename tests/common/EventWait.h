#pragma once

// How long a test waits for something that must happen: a signal, a reply, a
// connection, a process. It lies far beyond any delay a loaded machine adds,
// and a passing run never pays for it, since every wait ends when its event
// comes. Only a wait that must run out, showing that something does not
// happen, is shorter.
inline constexpr int kEventWaitMs = 30000;
