#pragma once

class EntryHelpers;
class TAdm;
class DigitalWindowFrame;

// The heard-stations list while the digital-mode window is open: a station
// is noted with the engine's mode, audio carrier and speed of the channel
// being looked at (the rig alone in a rig mode), and a clicked row brings the
// engine's mode, speed and carrier back with the rig.
namespace DigitalHeardList {

// Until the window goes.
void Attach(EntryHelpers& helpers, DigitalWindowFrame& window, TAdm& adm);

} // namespace DigitalHeardList
