// The property editor, as the windows call it: a double click on a time line bar or key frame
// opens it on that object.
#pragma once

#include "HasProperties.h"

// Lets the author change the properties of `target` in a modal dialog; true when a value was
// changed, false when the dialog was cancelled or changed nothing.
TARN_EXPORT bool EditProperties(Pointer<HasProperties> target);
