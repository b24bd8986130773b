/* The interface between the program and a contest plug-in: a shared library
 * in the data folder's Plugins folder that exports C functions by these names.
 * Only _GetInfo is required; every other function is called only when the
 * library exports it. All calls come from the program's user-interface
 * thread, one at a time; the context is filled just before each call.
 *
 * Strings are NUL-ended UTF-8 of at most 255 bytes (longer texts are cut at a
 * character boundary). Dates and times are TDateTime numbers: days since
 * 30 December 1899, the time of day as the fraction. The structures have
 * fixed-size fields only, so a plug-in built against an older header of the
 * same CONTEST_PLUGIN_ABI_VERSION reads them unchanged. */
#ifndef VORNIK_CONTEST_PLUGIN_ABI_H
#define VORNIK_CONTEST_PLUGIN_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CONTEST_PLUGIN_ABI_VERSION 1
#define CONTEST_PLUGIN_TEXT 256
#define CONTEST_PLUGIN_PATH 4096

typedef struct ContestPluginInfo {
    uint32_t AbiVersion;            /* set by the host before _GetInfo */
    char Name[CONTEST_PLUGIN_TEXT]; /* the plug-in's display name */
    /* 1: a _GetScore result of -1 marks a repeat and the digital-mode window
     * leaves the dupe check to the plug-in; any other value: it checks itself. */
    int32_t ScoreChecksDupes;
} ContestPluginInfo;

typedef struct ContestPluginContext {
    uint32_t AbiVersion;
    uint32_t Size; /* sizeof(ContestPluginContext) of the host */
    /* Set when the plug-in is loaded. */
    char LogDatabase[CONTEST_PLUGIN_PATH];    /* path of DB/logs.mdb (SQLite) */
    char AwardsDatabase[CONTEST_PLUGIN_PATH]; /* path of DB/awards.mdb */
    char Database[CONTEST_PLUGIN_PATH];       /* path of DB/DB.mdb */
    char LogFileName[CONTEST_PLUGIN_TEXT];    /* table of the current log in logs.mdb */
    /* The contact being entered (call analysis) or just saved. */
    char CallSign[CONTEST_PLUGIN_TEXT];
    double QSODate;
    double QSOTime;                     /* hours and minutes, seconds 0 */
    char DigiBand[CONTEST_PLUGIN_TEXT]; /* band in MHz: "14", "3.5" */
    char QSOMode[CONTEST_PLUGIN_TEXT];
    char Continent[CONTEST_PLUGIN_TEXT];
    char QSOReportRecived[CONTEST_PLUGIN_TEXT];
    char State[CONTEST_PLUGIN_TEXT];
    char Grid[CONTEST_PLUGIN_TEXT];
    char IOTA[CONTEST_PLUGIN_TEXT];
    char MainPrefix[CONTEST_PLUGIN_TEXT];
    char DXCCPrefix[CONTEST_PLUGIN_TEXT];
    char CQZone[CONTEST_PLUGIN_TEXT];
    char ITUZone[CONTEST_PLUGIN_TEXT];
    char Call[CONTEST_PLUGIN_TEXT];
    char WPX[CONTEST_PLUGIN_TEXT];
    /* The own station of the open log. */
    char MyCall[CONTEST_PLUGIN_TEXT];
    char MyContinent[CONTEST_PLUGIN_TEXT];
    char MyPrefix[CONTEST_PLUGIN_TEXT];
    char MyDXCCPrefix[CONTEST_PLUGIN_TEXT];
    char MyCQZone[CONTEST_PLUGIN_TEXT];
    char MyITUZone[CONTEST_PLUGIN_TEXT];
    char MyGrid[CONTEST_PLUGIN_TEXT];
} ContestPluginContext;

/* The exports, by name. */
typedef void (*ContestPluginGetInfo)(ContestPluginInfo* info);                    /* "_GetInfo" */
typedef int32_t (*ContestPluginRun)(void* window, ContestPluginContext* context); /* "_Run" */
typedef void (*ContestPluginRelease)(void);                                       /* "_Release" */
typedef int32_t (*ContestPluginGetScore)(ContestPluginContext* context); /* "_GetScore", -1 a repeat */
/* "_GrabNumber": the received number to expect into number (empty for none). */
typedef void (*ContestPluginGrabNumber)(ContestPluginContext* context, char number[CONTEST_PLUGIN_TEXT]);
typedef int32_t (*ContestPluginAddQso)(ContestPluginContext* context); /* "_AddQSO", after each save */

#ifdef __cplusplus
}
#endif

#endif
