#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What the operator chose in the filter window. Each criterion counts only
// while its check field is set; masks take the wildcards of LikeMask. List
// choices hold the index of the chosen item, -1 for none.
struct LogFilterCriteria {
    bool CallMask = false;
    QString eCall;
    bool cbCountry = false;
    QString eCountry; // DXCC prefix
    bool cbPrefix = false;
    QString ePrefix; // main prefix
    bool NameMask = false;
    QString eName;
    bool QTHMask = false;
    QString eQTH;
    bool StateMask = false;
    QString eState;
    bool State1Mask = false;
    QString eState1;
    bool State2Mask = false;
    QString eState2;
    bool State3Mask = false;
    QString eState3;
    bool State4Mask = false;
    QString eState4;
    bool cbUsers = false;
    QString eUsers;
    bool GridMask = false;
    QString eGrid;
    bool IOTAMask = false;
    QString eIOTA;
    bool NoteMask = false;
    QString eNote;
    bool cbMarked = false;
    int Marked = 0; // "Not marked", "Marked", the empty item
    bool QSLViaMask = false;
    QString eQSLVia;
    bool cbQSLInfo = false;
    QString eQSLInfo;
    bool cbQSLSent = false;
    int QSLsent = 0; // "Sent", "Printed", "Queued", "Wasn't sent"
    bool cbQSL_SENT_VIA = false;
    int QSL_SENT_VIA = 0; // B, D, E, M, G, the empty item (route blank)
    bool cbNoCalcDXCC = false;
    int NoCalcDXCC = -1; // "Yes", "No"
    bool cbQSLsenttoLotW = false;
    int QSLsenttoLotW = -1;
    bool cbQSLRcvd = false;
    int QSLrec = 0;
    bool cbQSLRecEqsl = false;
    int QSLRecEqsl = 0;
    bool cbQSLRecLotW = false;
    int QSLRecLotW = 0;
    bool FromDate = false;
    QDate deFrom; // invalid: left empty
    bool ToDate = false;
    QDate deTo;
    bool Modes = false;
    QStringList CheckedModes; // in the order of the list
    bool Bands = false;
    QStringList CheckedBands; // MHz texts, in the order of the list
    bool cbContinent = false;
    QStringList Continents; // checked of "AF", "AN", "AS", "EU", "NA", "SA", "OC", in that order
    bool cbITUZones = false;
    QList<int> ITUZones;
    bool cbCQZones = false;
    QList<int> CQZones;
    bool cbUnknownterritories = false; // only contacts without a DXCC prefix
    bool cbUniquerecords = false;      // count the QSL cards

    bool Operation = true;  // conditions joined with AND; OR when false
    int RxSpinEdit1 = 1;    // contacts per QSL card, 1 to 20
    bool CheckBox1 = false; // only calls with exactly RxSpinEdit1 contacts
};
