/*
 * Builds the station call a JT65 program sends from the plain call and the prefix and suffix
 * numbers of its settings. Two fixed tables hold the texts. Jt65StationCall turns each number,
 * counted from 1, into a place in its table, counted from 0, and leaves out what lies outside.
 */
#include "station/outside/jt65/Jt65CallTables.h"

// The add-on prefixes a JT65 message can carry, in the order of their numbers.
const QStringList& Jt65Prefixes() {
    // An entry's number is its place in the list: "1A" is 1, "3V" is 13 and "E5" is 339. Adding,
    // removing or sorting entries would shift the numbers behind them and give stations a wrong
    // prefix. The order is not alphabetical throughout: "PT0S" stands between "PY0F" and "PY0T",
    // and "KC4" and "E5" come last.
    static const QStringList prefixes = {
        "1A",   "1S",   "3A",   "3B6",  "3B8",  "3B9",  "3C",   "3C0",  "3D2",  "3D2C", "3D2R", "3DA",
        "3V",   "3W",   "3X",   "3Y",   "3YB",  "3YP",  "4J",   "4L",   "4S",   "4U1I", "4U1U", "4W",
        "4X",   "5A",   "5B",   "5H",   "5N",   "5R",   "5T",   "5U",   "5V",   "5W",   "5X",   "5Z",
        "6W",   "6Y",   "7O",   "7P",   "7Q",   "7X",   "8P",   "8Q",   "8R",   "9A",   "9G",   "9H",
        "9J",   "9K",   "9L",   "9M2",  "9M6",  "9N",   "9Q",   "9U",   "9V",   "9X",   "9Y",   "A2",
        "A3",   "A4",   "A5",   "A6",   "A7",   "A9",   "AP",   "BS7",  "BV",   "BV9",  "BY",   "C2",
        "C3",   "C5",   "C6",   "C9",   "CE",   "CE0X", "CE0Y", "CE0Z", "CE9",  "CM",   "CN",   "CP",
        "CT",   "CT3",  "CU",   "CX",   "CY0",  "CY9",  "D2",   "D4",   "D6",   "DL",   "DU",   "E3",
        "E4",   "EA",   "EA6",  "EA8",  "EA9",  "EI",   "EK",   "EL",   "EP",   "ER",   "ES",   "ET",
        "EU",   "EX",   "EY",   "EZ",   "F",    "FG",   "FH",   "FJ",   "FK",   "FKC",  "FM",   "FO",
        "FOA",  "FOC",  "FOM",  "FP",   "FR",   "FRG",  "FRJ",  "FRT",  "FT5W", "FT5X", "FT5Z", "FW",
        "FY",   "M",    "MD",   "MI",   "MJ",   "MM",   "MU",   "MW",   "H4",   "H40",  "HA",   "HB",
        "HB0",  "HC",   "HC8",  "HH",   "HI",   "HK",   "HK0A", "HK0M", "HL",   "HM",   "HP",   "HR",
        "HS",   "HV",   "HZ",   "I",    "IS",   "IS0",  "J2",   "J3",   "J5",   "J6",   "J7",   "J8",
        "JA",   "JDM",  "JDO",  "JT",   "JW",   "JX",   "JY",   "K",    "KG4",  "KH0",  "KH1",  "KH2",
        "KH3",  "KH4",  "KH5",  "KH5K", "KH6",  "KH7",  "KH8",  "KH9",  "KL",   "KP1",  "KP2",  "KP4",
        "KP5",  "LA",   "LU",   "LX",   "LY",   "LZ",   "OA",   "OD",   "OE",   "OH",   "OH0",  "OJ0",
        "OK",   "OM",   "ON",   "OX",   "OY",   "OZ",   "P2",   "P4",   "PA",   "PJ2",  "PJ7",  "PY",
        "PY0F", "PT0S", "PY0T", "PZ",   "R1F",  "R1M",  "S0",   "S2",   "S5",   "S7",   "S9",   "SM",
        "SP",   "ST",   "SU",   "SV",   "SVA",  "SV5",  "SV9",  "T2",   "T30",  "T31",  "T32",  "T33",
        "T5",   "T7",   "T8",   "T9",   "TA",   "TF",   "TG",   "TI",   "TI9",  "TJ",   "TK",   "TL",
        "TN",   "TR",   "TT",   "TU",   "TY",   "TZ",   "UA",   "UA2",  "UA9",  "UK",   "UN",   "UR",
        "V2",   "V3",   "V4",   "V5",   "V6",   "V7",   "V8",   "VE",   "VK",   "VK0H", "VK0M", "VK9C",
        "VK9L", "VK9M", "VK9N", "VK9W", "VK9X", "VP2E", "VP2M", "VP2V", "VP5",  "VP6",  "VP6D", "VP8",
        "VP8G", "VP8H", "VP8O", "VP8S", "VP9",  "VQ9",  "VR",   "VU",   "VU4",  "VU7",  "XE",   "XF4",
        "XT",   "XU",   "XW",   "XX9",  "XZ",   "YA",   "YB",   "YI",   "YJ",   "YK",   "YL",   "YN",
        "YO",   "YS",   "YU",   "YV",   "YV0",  "Z2",   "Z3",   "ZA",   "ZB",   "ZC4",  "ZD7",  "ZD8",
        "ZD9",  "ZF",   "ZK1N", "ZK1S", "ZK2",  "ZK3",  "ZL",   "ZL7",  "ZL8",  "ZL9",  "ZP",   "ZS",
        "ZS8",  "KC4",  "E5",
    };
    return prefixes;
}

// Built at the first call and kept until the program ends, so the reference stays valid; the
// prefixes are held the same way.
const QStringList& Jt65Suffixes() {
    // The number is not the suffix itself: 1 is "P", 2 is "0", 3 is "1" and 12 is "A".
    static const QStringList suffixes = {"P", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A"};
    return suffixes;
}

namespace {

// Blanks around the number are allowed; empty text, other characters or a number too large for int
// give the fallback.
int NumberOr(const QString& text, int fallback) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? number : fallback;
}

} // namespace

QString Jt65StationCall(const QString& call, const QString& pfx, const QString& sfx) {
    // -1 lies below both ranges, so an unreadable number adds nothing, just as 0 does.
    const int prefix = NumberOr(pfx, -1);
    const int suffix = NumberOr(sfx, -1);
    QString result = call;
    // Must come before the suffix, since it builds the result from call again and would drop a
    // suffix already added. With the numbers "13" and "1", CALL becomes "3V/CALL" here and
    // "3V/CALL/P" below.
    if (prefix >= 1 && prefix <= Jt65Prefixes().size())
        result = Jt65Prefixes().at(prefix - 1) + u'/' + call;
    // The table's own size is the upper limit: 12 reads place 11, the last one, and 13 reads
    // nothing.
    if (suffix >= 1 && suffix <= Jt65Suffixes().size())
        result += u'/' + Jt65Suffixes().at(suffix - 1);
    return result;
}
