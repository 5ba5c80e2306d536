// Until the property editor dialog is there, the call tells the author so and changes nothing.
#include "PropertyEditing.h"

#include "AtelierDialogs.h"

bool EditProperties(Pointer<HasProperties> target)
{
    if (!target) return false;
    ShowNotAvailable("Properties", "The property editor is not available yet in this version.");
    return false;
}
