/*
 * Turns the menus' "|"-separated filters into Qt's filter form and runs a modal open or save
 * dialog on the main window. AskOpenFileName and AskSaveFileName both go through AskFileName and
 * differ only in accept and file mode. StartFolder picks where the dialog opens, and an accepted
 * choice stores its folder in the settings for the next dialog.
 */
#include "FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

#include "AtelierWindow.h"
#include "Project.h"
#include "SharedObjects.h"

QString QtFileFilter(const char* filter)
{
    const QStringList parts = QString::fromUtf8(filter).split('|');
    QStringList entries;
    // Pairs of description and pattern; the empty parts after the last "|" end the list.
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2) {
        QString description = parts[i];
        QString pattern = parts[i + 1];
        pattern.replace("*.*", "*");
        const qsizetype open = description.lastIndexOf('(');
        // Drops a parenthesised part of the description, so the patterns are not shown twice: "All
        // Files (*.*)" with "*.*" gives "All Files (*)".
        if (open >= 0 && description.endsWith(')')) description = description.left(open).trimmed();
        // "*.slv;*.slw" becomes "*.slv *.slw", the separator Qt expects inside one entry.
        entries << QString("%1 (%2)").arg(description, pattern.replace(';', ' ').simplified());
    }
    return entries.join(";;");
}

namespace {

constexpr const char* kLastFolderKey = "FileDialogs/LastFolder";

// The program works inside its plug-in folder; a dialog opens where the author's files are: the
// current project's folder, else the folder last chosen in any dialog, else the home folder.
QString StartFolder()
{
    if (const Pointer<Project> project = GetSharedInterface<Project>(kProjectName)) {
        const String path = project->GetProjectPath();
        if (!path.IsEmpty()) {
            const QFileInfo file(QFile::decodeName(path.c_str()));
            // A project whose folder has gone falls through to the last folder.
            if (file.dir().exists()) return file.absolutePath();
        }
    }
    const QString last = QSettings(kSettingsOrganisation, kSettingsApplication).value(kLastFolderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    return QDir::homePath();
}

QString AskFileName(QFileDialog::AcceptMode mode, const char* filter, const char* defaultExtension)
{
    QFileDialog dialog(GetMainWindow());
    dialog.setAcceptMode(mode);
    // Open accepts only an existing file; save lets a new name through.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(QtFileFilter(filter));
    if (defaultExtension && *defaultExtension) dialog.setDefaultSuffix(defaultExtension);
    dialog.setDirectory(StartFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    const QString chosen = dialog.selectedFiles().first();
    // Written only on acceptance, so a cancelled dialog keeps the previous folder.
    QSettings(kSettingsOrganisation, kSettingsApplication).setValue(kLastFolderKey, QFileInfo(chosen).absolutePath());
    return chosen;
}

}  // namespace

QString AskOpenFileName(const char* filter, const char* defaultExtension)
{
    return AskFileName(QFileDialog::AcceptOpen, filter, defaultExtension);
}

QString AskSaveFileName(const char* filter, const char* defaultExtension)
{
    return AskFileName(QFileDialog::AcceptSave, filter, defaultExtension);
}
