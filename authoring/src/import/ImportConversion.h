// Running a converter of the app folder on a file being inserted (modelconvert for models,
// soundconvert for sounds): where its output goes, and a run that keeps the user interface painted
// and can be cancelled when it takes long.
#pragma once

#include <QString>

#include <string>

#include "TarnString.h"

// A new path "<import folder>/<n>/fileName" for a converted file. The session's import folder
// lives as long as the program: a member keeps reading its file from disk until the project is
// saved with it. Every import gets a folder of its own, so a file converted earlier (still used by
// an instance that was removed and may come back) is never overwritten by one of the same name.
// Empty when no folder can be made.
QString NewImportPath(const QString& fileName);

// Runs `tools/<tool> --quiet -- input output` of the app folder. After a moment it shows a
// progress dialog ("Converting "name" into `what`...") whose Cancel ends the converter. True when
// the converter wrote `output`; otherwise `reason` is why not (the converter's own reason without
// the words its message leads with, or that the conversion was cancelled) and `cancelled` says
// whether the author cancelled it.
bool RunImportConverter(const char* tool, const String& name, const char* what, const String& input,
                        const std::string& output, std::string& reason, bool& cancelled);
