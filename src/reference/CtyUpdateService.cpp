/*
 * Shares one service pointer between Install and Current, which answers with a static do-nothing
 * object while that pointer is null.
 */
#include "reference/CtyUpdateService.h"

namespace {

class SilentCtyUpdateService final : public CtyUpdateService {
public:
    QString StoredUrl() const override { return {}; }
    QString StoredLastModified() const override { return {}; }
    void AskServerLastModified(const QString&, std::function<void(const QString&)>) override {}
    void OpenDownloadWindow(QWidget*) override {}
};

SilentCtyUpdateService g_silent;
// Not owned: Install(nullptr) has to come before the installed object is destroyed.
CtyUpdateService* g_installed = nullptr;

} // namespace

CtyUpdateService& CtyUpdateService::Current() {
    return g_installed ? *g_installed : g_silent;
}

void CtyUpdateService::Install(CtyUpdateService* service) {
    g_installed = service;
}
