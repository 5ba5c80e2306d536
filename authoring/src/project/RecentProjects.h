// The projects last opened or saved, newest first, kept in the program's settings for the File
// menu's Recent Projects.
#pragma once

#include <QString>
#include <QStringList>

#include "TarnExport.h"

inline constexpr int kMaxRecentProjects = 8;

// The list as stored, at most kMaxRecentProjects absolute paths.
TARN_EXPORT QStringList RecentProjects();
// Puts `path` first, once, and drops what falls off the end.
TARN_EXPORT void AddRecentProject(const QString& path);
// Takes `path` out (a project that could not be opened any more).
TARN_EXPORT void RemoveRecentProject(const QString& path);
// "&1 ~/films/demo.slv": the menu caption of entry `index` (from 0), the home folder written "~".
TARN_EXPORT QString RecentProjectCaption(int index, const QString& path);
