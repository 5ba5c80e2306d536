// The file dialogs and notices of the authoring menus, owned by the main window, and the wait
// cursor shown while a project is read or written.
#pragma once

#include <QString>

#include <functional>

#include "TarnExport.h"

// A filter given as description and pattern pairs, every part ended by "|" and the whole by a
// second "|" ("Solvane Projects (*.slv)|*.slv|All Files (*.*)|*.*||"), in Qt's form: one entry a
// line, the patterns in parentheses; "*.*" becomes "*", which is what it means to the user.
TARN_EXPORT QString QtFileFilter(const char* filter);

// Where the program keeps its settings (QSettings), among them the folder the file dialogs last
// opened a file in.
inline constexpr const char* kSettingsOrganisation = "Solvane";
inline constexpr const char* kSettingsApplication = "EaselTool";

// The chosen path, or empty when the user cancelled. `defaultExtension` is added to a name typed
// without one; the save dialog asks before replacing an existing file. The dialog opens in the
// current project's folder, else in the folder last chosen, else in the home folder.
TARN_EXPORT QString AskOpenFileName(const char* filter, const char* defaultExtension);
TARN_EXPORT QString AskSaveFileName(const char* filter, const char* defaultExtension);

// The file name of the current project ("demo.slv"), or empty while it has none.
TARN_EXPORT QString ProjectDisplayName();

// The answers to "Save changes to demo.slv?", asked before a modified project is replaced or the
// program ends.
enum class SaveAnswer { kSave, kDiscard, kCancel };
using SaveQuestion = std::function<SaveAnswer(const QString& question)>;
TARN_EXPORT SaveAnswer AskSaveChanges();
// Puts `question` in the place of the message box (tests answer it); an empty one puts the box back.
TARN_EXPORT void SetSaveQuestion(SaveQuestion question);

// Tells the user that a command is not there yet.
TARN_EXPORT void ShowNotAvailable(const char* command, const char* text);

// The wait cursor over the application for the life of the object.
class TARN_EXPORT WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
