#pragma once

#include "app/FrequencyFormatItems.h"

#include <QAction>
#include <QActionGroup>

#include <memory>
#include <vector>

// The main window's own menu items, which the commands place their items beside.
struct MainMenuItems {
    explicit MainMenuItems(QObject* owner) : LanguageGroup(owner) {}

    // --- Menu "Operations with a Logbook" -----------------------------------
    QAction Openlog1;
    QAction Createnewlog2;
    QAction LogsConfiguration1;
    QAction Emptylog1;
    QAction CompactandRepairDatabase1;
    QAction Importfromtextfile1;
    QAction ImportFromAdif1;
    QAction Createlogbackup1;
    QAction FilterSetup;
    QAction ComputeDXCCfromcallsign1;
    QAction UpdatingfieldStatefrominternalCallbook1;
    QAction UpdatefieldsQSLManagerfromManagertable1;
    QAction UpdatefieldState1;
    QAction Updatethedatainthecurrentlog1;
    QAction UpdateCallBookFlom1;
    QAction Close1; // "Exit"
    // --- Menu of the log grid ----------------------------------------------------
    QAction AEditQso;
    QAction Quickeditcontact1;
    QAction GlobalEditLog;
    QAction CopyAnotherLog;
    QAction Selectall1;         // "Select all", Ctrl+A
    QAction ColumnsCustomizing; // "Columns Customizing" of the log grid
    // --- Settings -------------------------------------------------------------
    QAction Standartscreensize;
    QAction CommonsettingsforallLOGs1;
    QAction AutosavelogtoADIF1;
    QAction VORNIKBackup31;
    QAction actSetGridColor;
    // "Adjusting Logbook", "Freq format": Freqformat1 .. Freqformat5.
    FrequencyFormatItems FreqFormats;
    QAction QSLjpg1;
    QAction Fldigi2;
    // "Interface language": English1 .. China1, tags 0 to 9.
    std::vector<std::unique_ptr<QAction>> LanguageItems;
    QActionGroup LanguageGroup;
    QAction Onlinehelp1;
    QAction AboutItem;
    // --- View -------------------------------------------------------------------
    // "Internal reference books": while checked, saves teach the local call
    // book and the name and city lists.
    QAction Internalreferencebooks2;
    // The user lists shown with an entered call; checking one loads its list.
    QAction Showtheinformationfromfriendsfile1;
    QAction ShowtheinformationfromLoTWDatatxtifileLoTWusers1;
    QAction ShowtheinformationfromAGMemberListtxtfileeQSLccusers1;
};
