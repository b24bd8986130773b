#pragma once

#include "core/Module.h"
#include "reference/ReferenceStartup.h"

class TAdm;

// The reference folder's module: while it lives the look-ups answer from the
// reference lists (ReferenceStartup). It reads the no-daylight-saving list at
// once and CTY.DAT at its place in the start-up; the country, unique-call and
// province tables load as the start-up's progress jobs through Startup().
class ReferenceModule : public Module {
public:
    explicit ReferenceModule(TAdm& adm) : startup_(adm) {}

    void Initialize(StepRegistry& steps) override;

    ReferenceStartup& Startup() { return startup_; }

private:
    ReferenceStartup startup_;
};
