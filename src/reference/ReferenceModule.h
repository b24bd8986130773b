#pragma once

#include "core/Module.h"
#include "reference/ReferenceStartup.h"

class TAdm;

// The reference folder's module: while it lives the look-ups answer from the
// reference lists (ReferenceStartup). It reads the no-daylight-saving list at
// once, the band table and CTY.DAT at their places in the start-up, and fills
// an empty mode table and band plan once the databases are open; the country,
// unique-call and province tables load as the start-up's progress jobs
// through Startup(). What went wrong is collected there for the app to show.
class ReferenceModule : public Module {
public:
    explicit ReferenceModule(TAdm& adm) : startup_(adm) {}

    void Initialize(StepRegistry& steps) override;

    ReferenceStartup& Startup() { return startup_; }

private:
    ReferenceStartup startup_;
};
