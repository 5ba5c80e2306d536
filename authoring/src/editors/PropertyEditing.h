// The property editor, as the windows call it: a double click on a time line bar or key frame
// opens it on that object.
#pragma once

#include <QString>

#include "HasProperties.h"

// Lets the author change the properties of `target` in a modal dialog titled with `subject`, what
// the target is ("Light 2", "key frame 12 of Light 2"); true when a value was changed, false when
// the dialog was cancelled or changed nothing.
TARN_EXPORT bool EditProperties(Pointer<HasProperties> target, const QString& subject = QString());
