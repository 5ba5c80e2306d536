// Where the authoring program and its plug-ins keep their settings (QSettings), and the list of
// projects last opened or saved that the File menu's Recent Projects shows. Header only, on
// purpose: the program adds a project opened from its command line without linking a plug-in.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>

inline constexpr const char* kSettingsOrganisation = "Solvane";
inline constexpr const char* kSettingsApplication = "EaselTool";

inline constexpr int kMaxRecentProjects = 8;
inline constexpr const char* kRecentProjectsKey = "RecentProjects";

// The recent list as stored, newest first, at most kMaxRecentProjects absolute paths.
inline QStringList RecentProjects()
{
    QStringList paths = QSettings(kSettingsOrganisation, kSettingsApplication).value(kRecentProjectsKey).toStringList();
    paths.removeAll(QString());
    return paths.mid(0, kMaxRecentProjects);
}

inline void StoreRecentProjects(const QStringList& paths)
{
    QSettings(kSettingsOrganisation, kSettingsApplication).setValue(kRecentProjectsKey, paths);
}

// Puts `path` first, once, and drops what falls off the end.
inline void AddRecentProject(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = RecentProjects();
    paths.removeAll(absolute);
    paths.prepend(absolute);
    StoreRecentProjects(paths.mid(0, kMaxRecentProjects));
}

// Takes `path` out (a project that could not be opened any more).
inline void RemoveRecentProject(const QString& path)
{
    QStringList paths = RecentProjects();
    paths.removeAll(QFileInfo(path).absoluteFilePath());
    StoreRecentProjects(paths);
}

// "&1 ~/films/demo.slv": the menu caption of entry `index` (from 0), the home folder written "~".
inline QString RecentProjectCaption(int index, const QString& path)
{
    QString shown = QDir::toNativeSeparators(path);
    const QString home = QDir::homePath();
    if (shown.startsWith(home + "/")) shown = "~" + shown.mid(home.size());
    // A "&" in a name is shown, not taken as the item's key.
    shown.replace("&", "&&");
    return QString("&%1 %2").arg(index + 1).arg(shown);
}
