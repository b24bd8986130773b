#pragma once

#include <QList>
#include <QString>

// The voice alerts' files and the words each one speaks: the openings of the
// alert kinds, and one file per character of a call ("/" is "stroke").
struct VoiceFile {
    QString Name; // file name in the sounds folder
    QString Words;
};

QList<VoiceFile> VoiceFileList();
