// PropertyHolderScript: a property holder that holds scripts. The script editor lists them through
// it; the texts themselves are ordinary string properties, so they are saved with the holder.
#pragma once

#include "PropertyHolder.h"

class TARN_EXPORT PropertyHolderScript : public virtual PropertyHolder {
    TARN_INTERFACE(PropertyHolderScript)
  public:
    // One entry per script: its display name, a line feed, and its key (the property name of its text).
    virtual Array<String> GetScriptNames() = 0;
};
