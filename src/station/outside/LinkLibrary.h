#pragma once

#include "station/outside/LinkLibraryAbi.h"
#include "station/outside/OutsideEntry.h"

#include <QByteArray>
#include <QLibrary>
#include <QString>

#include <memory>

// The link library: at most one, loaded on the operator's request from the
// plug-in folder by its absolute path, told about every change of an entry
// field, and given callbacks that read and write the fields by their change
// ids and run the save. It runs inside the program: a crash in it ends the
// program, which no host can catch.
class LinkLibrary {
public:
    static const QString FileName; // "VORNIK_link.so"

    enum class LoadResult { Loaded, AlreadyLoaded, CannotLoad, NoCreateExport };

    LinkLibrary(OutsideEntry& entry, QString pluginFolder);
    ~LinkLibrary();
    LinkLibrary(const LinkLibrary&) = delete;
    LinkLibrary& operator=(const LinkLibrary&) = delete;

    // Loads the library and creates its link with the language file's path;
    // then every control is told once.
    LoadResult Load(const QString& languageFile);
    bool IsLoaded() const { return library_ != nullptr; }
    int Handle() const { return handle_; }

    // False when the library lacks OnChangeControl (the first time only, so
    // a missing export is reported once per load, not at every key).
    bool NotifyLinkControlChange(int controlId);
    bool NotifyLinkAllControls();
    // CloseExPpogramm and unload; false when the export was missing.
    bool Close();

    // The language file of an interface language (0 English, 1 to 9), in the data folder.
    static QString LanguageFilePath(const QString& dataFolder, int language);

private:
    static int32_t ReadControl(void* context, int32_t controlId, char* text, int32_t size);
    static int32_t WriteControl(void* context, int32_t controlId, const char* text);
    static int32_t SaveQso(void* context);

    OutsideEntry& entry_;
    QString folder_;
    std::unique_ptr<QLibrary> library_;
    TExPpogrammDLLCreateParams params_{};
    QByteArray languageFile_;
    int32_t handle_ = 0;
    LinkOnChangeControl onChange_ = nullptr;
    bool missingReported_ = false;
    bool closing_ = false;
};
