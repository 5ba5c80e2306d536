// The file dialogs of the authoring menus, owned by the main window, and where the program keeps
// its settings, among them the folder the dialogs last opened a file in.
#pragma once

#include <QString>

#include "AtelierSettings.h"
#include "TarnExport.h"

// A filter given as description and pattern pairs, every part ended by "|" and the whole by a
// second "|" ("Solvane Projects (*.slv)|*.slv|All Files (*.*)|*.*||"), in Qt's form: one entry a
// line, the patterns in parentheses; "*.*" becomes "*", which is what it means to the user.
TARN_EXPORT QString QtFileFilter(const char* filter);

// The chosen path, or empty when the user cancelled. `defaultExtension` is added to a name typed
// without one; the save dialog asks before replacing an existing file. The dialog opens in the
// current project's folder, else in the folder last chosen, else in the home folder.
TARN_EXPORT QString AskOpenFileName(const char* filter, const char* defaultExtension);
TARN_EXPORT QString AskSaveFileName(const char* filter, const char* defaultExtension);
