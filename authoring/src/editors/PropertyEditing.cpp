// The property editor as the windows open it.
#include "PropertyEditing.h"

#include "AtelierWindow.h"
#include "PropertyEditorDialog.h"

bool EditProperties(Pointer<HasProperties> target)
{
    if (!target) return false;
    PropertyEditorDialog dialog(GetMainWindow());
    // A target with nothing to show may have had its scripts edited already, from SetTarget.
    if (dialog.SetTarget(target) == PropertyEditorDialog::kHasProperties) dialog.exec();
    return dialog.HasChanged();
}
