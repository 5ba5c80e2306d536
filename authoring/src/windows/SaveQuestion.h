// The project's name as the author sees it, and the question asked before a modified project is
// replaced or the program ends.
#pragma once

#include <QString>

#include <functional>

#include "TarnExport.h"

// The file name of the current project ("demo.slv"), or empty while it has none.
TARN_EXPORT QString ProjectDisplayName();
// A project opened from the copy at `copyPath` is shown as `name` while that is its path; empty
// paths end it.
TARN_EXPORT void SetProjectShownAs(const QString& copyPath, const QString& name);

// The answers to "Save changes to demo.slv?", asked before a modified project is replaced or the
// program ends.
enum class SaveAnswer { kSave, kDiscard, kCancel };
using SaveQuestion = std::function<SaveAnswer(const QString& question)>;
TARN_EXPORT SaveAnswer AskSaveChanges();
// Puts `question` in the place of the message box (tests answer it); an empty one puts the box back.
TARN_EXPORT void SetSaveQuestion(SaveQuestion question);
