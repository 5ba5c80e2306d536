// ProjectRecovery: the recovery copies the authoring module keeps of a modified project, offered
// when the program starts again after it ended without saving.
#pragma once

#include "TarnClass.h"

// The name the recovery is published under.
inline constexpr const char* kProjectRecoveryName = "Project Recovery";

class TARN_EXPORT ProjectRecovery : public virtual BaseObject {
    TARN_INTERFACE(ProjectRecovery)
  public:
    // Offers each recovery copy that no running program keeps and that is newer than its project:
    // "Recover unsaved changes to NAME from TIME?" (Recover, Discard, Later). True when the author
    // recovered one, which is then the open project, modified and untitled until it is saved.
    virtual bool OfferRecovery() = 0;
};
