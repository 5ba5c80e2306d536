// Completed edits: each becomes a step of the edit history, and every document window shows the
// changed project at once.
#include "ProjectEdits.h"

#include "EditHistory.h"
#include "windows/MDIChildWnd.h"

void NotifyProjectEdited(const char* what, uint64_t series)
{
    if (EditHistory* history = EditHistory::Get()) history->RecordStep(what, series);
    UpdateAllMDIChildWindows();
}

void NotifyInstancesEdited(const char* what, const std::vector<Instance*>& instances, uint64_t series)
{
    if (EditHistory* history = EditHistory::Get()) history->RecordStep(what, series, &instances);
    UpdateAllMDIChildWindows();
}
