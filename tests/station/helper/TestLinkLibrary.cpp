/* A link library for the tests, built from the program's own interface
 * header. It keeps the change ids it is told as a text the test reads through
 * LinkTestSeen, and through LinkTestSave writes a name into the entry and
 * saves it with the program's callbacks. */
#include "station/outside/LinkLibraryAbi.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

const TExPpogrammDLLCreateParams* params = nullptr;
std::string seen;
std::string language;

void CopyOut(const std::string& text, char* out, int32_t size) {
    if (!out || size <= 0)
        return;
    const std::size_t length = std::min<std::size_t>(text.size(), std::size_t(size) - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

} // namespace

extern "C" int32_t CreateExPpogramm(const TExPpogrammDLLCreateParams* created) {
    params = created;
    language = created->LanguageFile ? created->LanguageFile : "";
    seen.clear();
    return 5;
}

extern "C" void OnChangeControl(int32_t handle, int32_t controlId) {
    if (handle != 5)
        return;
    seen += std::to_string(controlId) + ' ';
}

extern "C" void CloseExPpogramm(int32_t handle) {
    if (handle == 5)
        params = nullptr;
}

/* The ids told since the last call, then the language file's path after a "|". */
extern "C" void LinkTestSeen(char* out, int32_t size) {
    CopyOut(seen + "|" + language, out, size);
    seen.clear();
}

/* The call field's text as the library reads it. */
extern "C" int32_t LinkTestReadCall(char* out, int32_t size) {
    return params ? params->ReadControl(params->Context, 1, out, size) : -2;
}

/* Name into field 2, then the save; the save's answer, -2 without a link. */
extern "C" int32_t LinkTestSave(const char* name) {
    if (!params)
        return -2;
    if (params->WriteControl(params->Context, 2, name) != 0)
        return -3;
    return params->SaveQso(params->Context);
}
