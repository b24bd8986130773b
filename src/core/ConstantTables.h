#pragma once

#include <QLatin1String>

#include <array>

// Read-only tables that other subsystems read; plain literals, so they are
// ready before any code runs.

// A log column and the ADIF tag the fixed-column text import names it with.
struct TAdifName {
    QLatin1String LogColumn;
    QLatin1String AdifTag;
};

// A QSL label field and its placeholder; rows with two empty texts are empty
// slots that keep their places.
struct TQSLName {
    QLatin1String Field;
    QLatin1String Placeholder;
};

inline constexpr std::array<TAdifName, 19> AdifNameTable{{
    {QLatin1String("CallSign"), QLatin1String("CALL")},
    {QLatin1String("QSODate"), QLatin1String("QSO_DATE")},
    {QLatin1String("QSOTime"), QLatin1String("TIME_ON")},
    {QLatin1String("QSOBand"), QLatin1String("FREQ")},
    {QLatin1String("QSOMode"), QLatin1String("MODE")},
    {QLatin1String("QSOReportRecived"), QLatin1String("RST_RCVD")},
    {QLatin1String("QSOReportSent"), QLatin1String("RST_SENT")},
    {QLatin1String("OMName"), QLatin1String("NAME")},
    {QLatin1String("OMQTH"), QLatin1String("QTH")},
    {QLatin1String("Grid"), QLatin1String("GRIDSQUARE")},
    {QLatin1String("QSOAddInfo"), QLatin1String("COMMENT")},
    {QLatin1String("IOTA"), QLatin1String("IOTA")},
    {QLatin1String("State"), QLatin1String("STATE")},
    {QLatin1String("State1"), QLatin1String("STATE1")},
    {QLatin1String("State2"), QLatin1String("STATE2")},
    {QLatin1String("State3"), QLatin1String("STATE3")},
    {QLatin1String("State4"), QLatin1String("STATE4")},
    {QLatin1String("QSL_SENT"), QLatin1String("QSL_SENT")},
    {QLatin1String("QSL_RCVD"), QLatin1String("QSL_RCVD")},
}};

inline constexpr std::array<TQSLName, 23> QslNameTable{{
    {QLatin1String("Operator"), QLatin1String("Operator")},
    {QLatin1String("CallSign"), QLatin1String("<CALL>")},
    {QLatin1String("Date"), QLatin1String("<DATE> and <TIME> ")},
    {QLatin1String(""), QLatin1String("")},
    {QLatin1String(""), QLatin1String("")},
    {QLatin1String(""), QLatin1String("")},
    {QLatin1String("Band"), QLatin1String("<MHZ> or <KHZ> or <BAND>")},
    {QLatin1String(""), QLatin1String("")},
    {QLatin1String(""), QLatin1String("")},
    {QLatin1String("Mode"), QLatin1String("<MODE>")},
    {QLatin1String("RSTs"), QLatin1String("<RSTS>")},
    {QLatin1String("RSTr"), QLatin1String("<RSTR>")},
    {QLatin1String(""), QLatin1String("")},
    {QLatin1String(""), QLatin1String("")},
    {QLatin1String("Name"), QLatin1String("<NAME>")},
    {QLatin1String("QTH"), QLatin1String("<QTH>")},
    {QLatin1String("Notes"), QLatin1String("<NOTES>")},
    {QLatin1String("State"), QLatin1String("<DOMAIN>")},
    {QLatin1String("QSLManager"), QLatin1String("<MANAGER>")},
    {QLatin1String("Country"), QLatin1String("<COUNTRY>")},
    {QLatin1String("IOTA"), QLatin1String("<IOTA>")},
    {QLatin1String("Grid"), QLatin1String("<LOC>")},
    {QLatin1String("QSLinfo"), QLatin1String("<QSLINFO>")},
}};

// Index 0 spells "A", index 25 "Z".
inline constexpr std::array<QLatin1String, 26> PhoneticAlphabet{{
    QLatin1String("Alpha"),   QLatin1String("Bravo"),    QLatin1String("Charlie"), QLatin1String("Delta"),
    QLatin1String("Echo"),    QLatin1String("Foxtrot"),  QLatin1String("Golf"),    QLatin1String("Hotel"),
    QLatin1String("Item"),    QLatin1String("Juliet"),   QLatin1String("Kilo"),    QLatin1String("Lima"),
    QLatin1String("Mike"),    QLatin1String("November"), QLatin1String("Oscar"),   QLatin1String("Papa"),
    QLatin1String("Quebec"),  QLatin1String("Radio"),    QLatin1String("Sierra"),  QLatin1String("Tango"),
    QLatin1String("Uniform"), QLatin1String("Victor"),   QLatin1String("Whisky"),  QLatin1String("X-ray"),
    QLatin1String("Yankee"),  QLatin1String("Zulu"),
}};

// Characters that cannot stand in a file name; removed from names that become one.
inline constexpr std::array<QLatin1String, 9> IllegalFileNameChars{{
    QLatin1String("/"),
    QLatin1String("\\"),
    QLatin1String(":"),
    QLatin1String("*"),
    QLatin1String("?"),
    QLatin1String("\""),
    QLatin1String("<"),
    QLatin1String(">"),
    QLatin1String("|"),
}};
