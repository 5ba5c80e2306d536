/*
 * Keeps two process-wide settings in function-local statics: the name a project opened from a copy
 * is shown under, and a replacement for the save question. ProjectDisplayName gives that name
 * while the project's path equals the stored copy path, and the file name otherwise.
 * AskSaveChanges builds its question from that name, with "Untitled" for a project without a path,
 * and has either the replacement or a modal message box answer it.
 */
#include "SaveQuestion.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "AtelierWindow.h"
#include "Project.h"
#include "SharedObjects.h"

namespace {

// The copy a project was opened from and the name it is shown under meanwhile.
struct ShownAs {
    QString copyPath;
    QString name;
};

ShownAs& ProjectShownAs()
{
    static ShownAs shownAs;
    return shownAs;
}

}  // namespace

QString ProjectDisplayName()
{
    const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    if (!project || project->GetProjectPath().IsEmpty()) return QString();
    const QString path = QFile::decodeName(project->GetProjectPath().c_str());
    // An empty copy path never matches, so SetProjectShownAs with empty paths ends the override;
    // e.g. after SetProjectShownAs("/tmp/a.slv", "demo.slv") a project at /tmp/a.slv shows as
    // demo.slv.
    if (!ProjectShownAs().copyPath.isEmpty() && path == ProjectShownAs().copyPath) return ProjectShownAs().name;
    return QFileInfo(path).fileName();
}

void SetProjectShownAs(const QString& copyPath, const QString& name)
{
    ProjectShownAs() = {copyPath, name};
}

namespace {

SaveQuestion& SaveQuestionInUse()
{
    static SaveQuestion question;
    return question;
}

SaveAnswer AskInMessageBox(const QString& question)
{
    QMessageBox box(QMessageBox::Warning, "Save Changes", question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, GetMainWindow());
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Keys an author (and a script) can rely on whatever the style calls the buttons.
    box.button(QMessageBox::Save)->setText("&Save");
    box.button(QMessageBox::Discard)->setText("&Discard");
    box.button(QMessageBox::Cancel)->setText("Cancel");
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveAnswer::kSave;
        case QMessageBox::Discard:
            return SaveAnswer::kDiscard;
        // Any other result, such as closing the box, counts as Cancel.
        default:
            return SaveAnswer::kCancel;
    }
}

}  // namespace

SaveAnswer AskSaveChanges()
{
    const QString name = ProjectDisplayName();
    const QString question = QString("Save changes to %1?").arg(name.isEmpty() ? QString("Untitled") : name);
    const SaveQuestion& answer = SaveQuestionInUse();
    // An empty std::function tests false, so until SetSaveQuestion installs one the message box
    // asks.
    return answer ? answer(question) : AskInMessageBox(question);
}

void SetSaveQuestion(SaveQuestion question)
{
    SaveQuestionInUse() = std::move(question);
}
