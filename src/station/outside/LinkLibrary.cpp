/*
 * Runs one plug-in library inside the program and connects it to the entry in both directions.
 * Load resolves the exports, fills the parameter record and asks the library for a handle; the
 * notify methods then pass control ids out under that handle. The static callbacks come back in
 * with the object as their context, which leads them to entry_. Close lets the library say goodbye
 * first and unloads it afterwards. A library that answered with a handle of 0 or less stays loaded
 * but is told nothing.
 */
#include "station/outside/LinkLibrary.h"

#include "platform/PluginFolderFile.h"
#include "station/StationLogging.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

template <class F> F ResolveExport(QLibrary& library, const char* name) {
    return reinterpret_cast<F>(library.resolve(name));
}

// Guards the casts to OutsideEntry::Field, whose values run from 1 to 12, so ids such as 0 or 13
// do not reach the entry.
bool KnownControl(int32_t controlId) {
    return controlId >= LINK_CONTROL_FIRST && controlId <= LINK_CONTROL_LAST;
}

} // namespace

const QString LinkLibrary::FileName = QStringLiteral("VORNIK_link.so");

LinkLibrary::LinkLibrary(OutsideEntry& entry, QString pluginFolder)
    : entry_(entry), folder_(std::move(pluginFolder)) {}

LinkLibrary::~LinkLibrary() {
    Close();
}

QString LinkLibrary::LanguageFilePath(const QString& dataFolder, int language) {
    static const std::array<const char*, 10> files = {
        "",
        "LanguageFile",
        "LanguageFile_spanish",
        "LanguageFile_czech",
        "LanguageFile_polski",
        "LanguageFile_ukraine",
        "LanguageFile_hungarian",
        "LanguageFile_portuguese",
        "LanguageFile_italian",
        "LanguageFile_china",
    };
    // Language 0 and numbers from 10 up give an empty path; the empty first entry only keeps index
    // and language number equal. The name is appended without a separator, so dataFolder has to
    // end with one.
    if (language <= 0 || language >= int(files.size()))
        return {};
    return dataFolder + QString::fromLatin1(files[std::size_t(language)]);
}

LinkLibrary::LoadResult LinkLibrary::Load(const QString& languageFile) {
    if (IsLoaded())
        return LoadResult::AlreadyLoaded;
    const QString path = PluginFolderFile(folder_, FileName);
    if (path.isEmpty())
        return LoadResult::CannotLoad;
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        qCWarning(lcStation) << "link library not loaded:" << library->errorString();
        return LoadResult::CannotLoad;
    }
    const auto create = ResolveExport<LinkCreateExPpogramm>(*library, "CreateExPpogramm");
    if (!create) {
        // Destroying a QLibrary does not unload it, so this way out has to do it.
        library->unload();
        return LoadResult::NoCreateExport;
    }
    library_ = std::move(library);
    onChange_ = ResolveExport<LinkOnChangeControl>(*library_, "OnChangeControl");
    missingReported_ = false;
    // params_.LanguageFile points into these bytes, so a member has to hold them while the library
    // is loaded.
    languageFile_ = languageFile.toUtf8();
    params_ = {};
    params_.AbiVersion = LINK_LIBRARY_ABI_VERSION;
    params_.Size = sizeof(TExPpogrammDLLCreateParams);
    params_.Context = this;
    params_.ReadControl = &LinkLibrary::ReadControl;
    params_.WriteControl = &LinkLibrary::WriteControl;
    params_.SaveQso = &LinkLibrary::SaveQso;
    params_.LanguageFile = languageFile_.constData();
    // The callbacks already work during this call, but handle_ is still 0, so a change reported
    // meanwhile is not passed to the library.
    handle_ = create(&params_);
    qCInfo(lcStation) << "link library loaded:" << path << "handle" << handle_;
    return LoadResult::Loaded;
}

bool LinkLibrary::NotifyLinkControlChange(int controlId) {
    if (!library_ || handle_ <= 0)
        return true;
    if (!onChange_) {
        const bool first = !missingReported_;
        missingReported_ = true;
        return !first;
    }
    onChange_(handle_, controlId);
    return true;
}

bool LinkLibrary::NotifyLinkAllControls() {
    bool found = true;
    // The call stands before "&& found" so that a false answer does not end the round. On the
    // first round without the export, id 1 gives false, 2 to 12 give true, and the result stays
    // false.
    for (int id = LINK_CONTROL_FIRST; id <= LINK_CONTROL_LAST; ++id)
        found = NotifyLinkControlChange(id) && found;
    return found;
}

bool LinkLibrary::Close() {
    if (!library_)
        return true;
    bool found = true;
    // The entry may already be gone when the program ends: the library says goodbye without it.
    closing_ = true;
    if (handle_ > 0) {
        const auto close = ResolveExport<LinkCloseExPpogramm>(*library_, "CloseExPpogramm");
        found = close != nullptr;
        if (close)
            close(handle_);
    }
    // onChange_ points into the library's code, so it is cleared together with the unload.
    library_->unload();
    library_.reset();
    onChange_ = nullptr;
    handle_ = 0;
    closing_ = false;
    return found;
}

int32_t LinkLibrary::ReadControl(void* context, int32_t controlId, char* text, int32_t size) {
    auto* self = static_cast<LinkLibrary*>(context);
    if (!self || self->closing_ || !KnownControl(controlId))
        return -1;
    const QByteArray bytes = self->entry_.Text(OutsideEntry::Field(controlId)).toUtf8();
    if (text && size > 0) {
        // One byte is kept for the NUL. "Köln" takes 5 bytes; with size 3 the length starts at 2,
        // the byte there is the second half of "ö", so it drops to 1 and "K" is written.
        qsizetype length = std::min<qsizetype>(bytes.size(), qsizetype(size) - 1);
        // Never end inside a character: step back over continuation bytes.
        while (length > 0 && length < bytes.size() && (quint8(bytes[length]) & 0xC0) == 0x80)
            --length;
        std::memcpy(text, bytes.constData(), std::size_t(length));
        text[length] = '\0';
    }
    // The full length is returned even after a cut, so a caller can ask with size 0 and then bring
    // a buffer one byte larger than the answer.
    return int32_t(bytes.size());
}

int32_t LinkLibrary::WriteControl(void* context, int32_t controlId, const char* text) {
    auto* self = static_cast<LinkLibrary*>(context);
    if (!self || self->closing_ || !text || !KnownControl(controlId))
        return -1;
    self->entry_.SetText(OutsideEntry::Field(controlId), QString::fromUtf8(text));
    return 0;
}

int32_t LinkLibrary::SaveQso(void* context) {
    auto* self = static_cast<LinkLibrary*>(context);
    if (!self || self->closing_ || !self->entry_.LogOpen())
        return -1;
    self->entry_.SaveQso();
    return 0;
}
