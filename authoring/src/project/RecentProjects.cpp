/*
 * Keeps the recent-project list in the program's settings under one key: each call reads the
 * stored list afresh, and adding or removing a path writes the whole list back.
 */
#include "RecentProjects.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "windows/FileDialogs.h"

namespace {

constexpr const char* kRecentProjectsKey = "RecentProjects";

void Store(const QStringList& paths)
{
    QSettings(kSettingsOrganisation, kSettingsApplication).setValue(kRecentProjectsKey, paths);
}

}  // namespace

QStringList RecentProjects()
{
    QStringList paths = QSettings(kSettingsOrganisation, kSettingsApplication).value(kRecentProjectsKey).toStringList();
    // Empty entries are dropped before the cut, so they never take one of the kMaxRecentProjects
    // places.
    paths.removeAll(QString());
    return paths.mid(0, kMaxRecentProjects);
}

void AddRecentProject(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = RecentProjects();
    // Removing the path first keeps it once; with eight stored, a new path makes nine, and the cut
    // drops the oldest.
    paths.removeAll(absolute);
    paths.prepend(absolute);
    Store(paths.mid(0, kMaxRecentProjects));
}

void RemoveRecentProject(const QString& path)
{
    QStringList paths = RecentProjects();
    paths.removeAll(QFileInfo(path).absoluteFilePath());
    Store(paths);
}

QString RecentProjectCaption(int index, const QString& path)
{
    QString shown = QDir::toNativeSeparators(path);
    const QString home = QDir::homePath();
    // The "/" keeps a sibling folder such as "/home/u2" from being shortened when home is
    // "/home/u".
    if (shown.startsWith(home + "/")) shown = "~" + shown.mid(home.size());
    // A "&" in a name is shown, not taken as the item's key.
    shown.replace("&", "&&");
    return QString("&%1 %2").arg(index + 1).arg(shown);
}
