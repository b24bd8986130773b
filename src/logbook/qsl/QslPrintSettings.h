#pragma once

#include <QString>

class FormStorage;

// The settings of the print queue: the card messages in vovov.ini (section
// "QSLservice"), the queue options in the main window's store, and the label
// program that prints the queue files.
struct QslPrintSettings {
    QString MessageNoCard;
    QString MessageCard;
    bool OneLine = false;
    bool SortByManager = false;
    QString InfoSwl;
    // Started without a shell after a run; "<FILE>" in the arguments runs it
    // once per written file with that file's path, else once in the queue folder.
    QString LabelProgram;
    QString LabelArguments;

    static QString DefaultMessageNoCard() { return QStringLiteral("TNX for QSO and PSE QSL. 73!"); }
    static QString DefaultMessageCard() { return QStringLiteral("TNX for QSO and QSL. 73!"); }
    static QString DefaultInfoSwl() { return QStringLiteral("You WKD with <CALL> . PSE QSL TU 73!."); }

    // A missing card message gets its default written into vovov.ini. A
    // stored value that cannot be read leaves the field as it was.
    void Read(const FormStorage& storage);
    void Write(FormStorage& storage) const;
};
