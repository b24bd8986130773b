#include "VoiceFileList.h"

QList<VoiceFile> VoiceFileList() {
    QList<VoiceFile> files{{QStringLiteral("new_country.wav"), QStringLiteral("new country")},
                           {QStringLiteral("New_bandORmode.wav"), QStringLiteral("new band or mode")},
                           {QStringLiteral("new_mode.wav"), QStringLiteral("new mode")},
                           {QStringLiteral("new_band.wav"), QStringLiteral("new band")},
                           {QStringLiteral("stroke.wav"), QStringLiteral("stroke")}};
    for (char c = 'A'; c <= 'Z'; ++c)
        files.append({QString(QChar(c)) + QStringLiteral(".wav"), QString(QChar(c))});
    for (char c = '0'; c <= '9'; ++c)
        files.append({QString(QChar(c)) + QStringLiteral(".wav"), QString(QChar(c))});
    return files;
}
