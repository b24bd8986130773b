/* The interface between the program and a link library: a shared library in
 * the data folder's Plugins folder, named VORNIK_link.so, that exports C
 * functions by these names:
 *
 *   int32_t CreateExPpogramm(const TExPpogrammDLLCreateParams* params);
 *       once, when the operator loads the library; returns the library's
 *       handle, which every later call gets. A handle of 0 or less means the
 *       library declined and is told nothing more.
 *   void OnChangeControl(int32_t handle, int32_t controlId);
 *       after an entry field changed, and for ids 1 to 12 in order after the
 *       load, after each call analysis and after the entry was cleared.
 *   void CloseExPpogramm(int32_t handle);
 *       once, when the program ends, before the library is unloaded; the
 *       callbacks answer -1 from then on.
 *
 * The entry fields by their change ids:
 *   1 call, 2 name, 3 QTH, 4 report sent, 5 report received, 6 band, 7 mode,
 *   8 locator (also told when the main-prefix field changes), 9 state,
 *   10 IOTA, 11 QSL via, 12 notes.
 *
 * All calls, both ways, run on the program's user-interface thread. A
 * library that works on threads of its own hands its calls back to the
 * thread that called it before it uses the callbacks. Texts are NUL-ended
 * UTF-8. The parameter record and its texts live as long as the library is
 * loaded. */
#ifndef VORNIK_LINK_LIBRARY_ABI_H
#define VORNIK_LINK_LIBRARY_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LINK_LIBRARY_ABI_VERSION 1
#define LINK_CONTROL_FIRST 1
#define LINK_CONTROL_LAST 12

typedef struct TExPpogrammDLLCreateParams {
    uint32_t AbiVersion; /* LINK_LIBRARY_ABI_VERSION */
    uint32_t Size;       /* sizeof(TExPpogrammDLLCreateParams) of the program */
    void* Context;       /* the first argument of every callback */
    /* The text of field controlId into text (size bytes, NUL-ended, cut at a
     * character boundary). Returns the bytes the whole text needs without the
     * NUL, or -1 for an unknown id. */
    int32_t (*ReadControl)(void* context, int32_t controlId, char* text, int32_t size);
    /* The field takes the text as if the operator had typed it (the call is
     * looked up). Returns 0, or -1 for an unknown id or a NULL text. */
    int32_t (*WriteControl)(void* context, int32_t controlId, const char* text);
    /* The entry is saved as the operator's save does it, with its checks and
     * messages. Returns 0 when the save was run, -1 when it could not start
     * (no log open). */
    int32_t (*SaveQso)(void* context);
    /* Path of the interface's language file; "" for the built-in English. */
    const char* LanguageFile;
} TExPpogrammDLLCreateParams;

typedef int32_t (*LinkCreateExPpogramm)(const TExPpogrammDLLCreateParams* params);
typedef void (*LinkOnChangeControl)(int32_t handle, int32_t controlId);
typedef void (*LinkCloseExPpogramm)(int32_t handle);

#ifdef __cplusplus
}
#endif

#endif
