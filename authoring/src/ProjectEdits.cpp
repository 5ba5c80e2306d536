// Completed edits: every document window shows the changed project at once.
#include "ProjectEdits.h"

#include "MDIChildWnd.h"

void NotifyProjectEdited(const char*)
{
    UpdateAllMDIChildWindows();
}
