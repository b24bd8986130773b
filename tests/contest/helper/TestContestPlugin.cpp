/* A contest plug-in for the tests. Each call it is told of is appended to the
 * file named by the environment variable CONTEST_PLUGIN_RECORD as
 * "<entry point> <call> <band> <mode>" lines. */
#include "contest/ContestPluginAbi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static void Record(const char* what, const ContestPluginContext* context) {
    const char* name = getenv("CONTEST_PLUGIN_RECORD");
    if (!name)
        return;
    FILE* file = fopen(name, "a");
    if (!file)
        return;
    if (context)
        fprintf(file, "%s %s %s %s %s\n", what, context->CallSign, context->DigiBand, context->QSOMode,
                context->LogFileName);
    else
        fprintf(file, "%s\n", what);
    fclose(file);
}

extern "C" void _GetInfo(ContestPluginInfo* info) {
    strcpy(info->Name, "Test contest plug-in");
    info->ScoreChecksDupes = 1;
}

extern "C" int32_t _Run(void* window, ContestPluginContext* context) {
    (void)window;
    Record("_Run", context);
    return 7;
}

extern "C" void _Release(void) {
    Record("_Release", nullptr);
}

extern "C" int32_t _GetScore(ContestPluginContext* context) {
    Record("_GetScore", context);
    return strcmp(context->CallSign, "DL1DUP") == 0 ? -1 : 3;
}

extern "C" void _GrabNumber(ContestPluginContext* context, char number[CONTEST_PLUGIN_TEXT]) {
    Record("_GrabNumber", context);
    strcpy(number, strcmp(context->CallSign, "K1ABC") == 0 ? "MA" : "");
}

extern "C" int32_t _AddQSO(ContestPluginContext* context) {
    Record("_AddQSO", context);
    return 0;
}
