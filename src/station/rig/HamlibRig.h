#pragma once

#include "station/rig/RigSettings.h"
#include "station/rig/RigSnapshot.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct s_rig;

// One rig through Hamlib, opened from its settings and closed with the object.
// Blocking: every call waits for the rig, so only the rig's worker thread
// uses it. Calls of all rigs of the process take turns (Hamlib changes the
// process's numeric locale inside them). Values are the rig parameter bits and Hz.
class HamlibRig {
public:
    HamlibRig();
    ~HamlibRig();
    HamlibRig(const HamlibRig&) = delete;
    HamlibRig& operator=(const HamlibRig&) = delete;

    // Opens the rig; on failure the status tells why and error holds Hamlib's text.
    RigStatus Open(const RigSettings& settings, QString& error);
    void Close();
    bool IsOpen() const { return open_; }

    // What the open rig is: type, readable and writeable parameters, CI-V
    // address, raw commands. Values are left at 0.
    RigSnapshot Describe(int rigNumber) const;

    // Reads the rig's values into reading (type and capabilities kept). False,
    // with reading untouched, when the rig did not answer or broke the link.
    bool Read(RigSnapshot& reading, QString& error);

    // Writes one parameter bit (VFO, split, RIT, XIT, RX/TX, a mode, RIT0);
    // false on an error. A bit that is no command does nothing.
    bool SetParam(int param, QString& error);
    // Param is FREQ, FREQA, FREQB, PITCH or RITOFFSET.
    bool SetFrequency(int param, int hz, QString& error);
    // Sends the bytes to the rig's port and reads replyLength bytes back (or up
    // to the end byte when replyEnd is not empty). False when the rig's port
    // takes no raw bytes or the rig failed.
    bool SendRaw(const QByteArray& command, int replyLength, const QByteArray& replyEnd, QByteArray& reply,
                 QString& error);
    // Whether the last call failed because the link itself broke (time-out,
    // I/O error), not because the rig lacks what was asked.
    bool LinkLost() const { return linkLost_; }

private:
    bool Check(int result, const char* what, QString& error);
    void CloseLocked();

    std::unique_ptr<s_rig, void (*)(s_rig*)> rig_;
    bool open_ = false;
    bool linkLost_ = false;
};

// Hamlib's own messages stay quiet; called once before any rig is made.
void PrepareHamlib();
