#include "InsertMenuHandler.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include "AtelierWindow.h"
#include "CastListWindow.h"
#include "FrameNumberDialog.h"
#include "MenuRegistration.h"
#include "MultiFileElement.h"
#include "Player.h"
#include "PluginManager.h"
#include "SceneLock.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TimeLine.h"
#include "import/ImportFilter.h"
#include "import/ModelImportCM.h"
#include "import/SoundImportCM.h"
#include "module/AtelierInterfaces.h"
#include "project/ProjectEdits.h"
#include "windows/FileDialogs.h"
#include "windows/MDIChildWnd.h"
#include "windows/WaitCursor.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(InsertMenuHandler, MenuHandler, InsertMenuHandler, StaticInstancePlugin,
                                    BasePlugin);

namespace {

constexpr const char* kInsertMenu = "I&nsert\n*";
constexpr const char* kImportTitle = "Insert Cast Member";

const MenuItemSpec kItems[] = {
    {.path = "&Window", .text = "I&nsert", .popUp = true},
    {.itemId = InsertMenuHandler::kCastMember,
     .path = kInsertMenu,
     .text = "Cast Member",
     .prompt = "Insert a cast member into the Cast List\nInsert Cast Member"},
    {.itemId = InsertMenuHandler::kFrameScript,
     .path = kInsertMenu,
     .text = "Frame Script",
     .prompt = "Insert a frame script at a specified frame\nInsert Frame Script"},
    {.itemId = InsertMenuHandler::kLight,
     .path = kInsertMenu,
     .text = "Light",
     .prompt = "Insert a light into the scene\nInsert Light"},
};

// One object of every cast-member class, in the order the classes were offered.
Array<Pointer<CastMember>> CreateMemberObjects()
{
    Array<Pointer<CastMember>> members;
    const AtelierInterfaces* lists = GetAtelierInterfaces();
    if (!lists) return members;
    const Array<const RTTIClass*>& classes = lists->GetMemberClasses();
    for (int i = 0; i < classes.GetSize(); ++i) {
        Pointer<CastMember> member = static_cast<CastMember*>(classes[i]->CreateObject(CastMember::kInterfaceName));
        if (member) members.Add(member);
    }
    return members;
}

// The first track from 1 on that holds nothing between the two frames.
int FirstFreeTrack(TimeLine* timeLine, int fromFrame, int toFrame)
{
    int track = 1;
    while (timeLine->GetInstances(track, fromFrame, toFrame).GetSize() > 0) ++track;
    return track;
}

void ShowImportProblem(QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, kImportTitle, text, QMessageBox::Ok, GetMainWindow());
    box.exec();
}

// Why the file at `path` cannot be offered to the member classes at all, or empty: they read
// regular files only, and a folder, a device or a pipe would fail late or block the program.
QString UnreadableReason(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) return "it does not exist";
    if (info.isDir()) return "it is a folder";
    if (!info.isFile()) return "it is not a regular file";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
    return QString();
}

// Why `member` cannot join the cast list under its short name, or empty: the name is the element
// name of its data in the project file, so it must be new there and fit in it.
QString NameProblem(CastMember* member, CastList* castList)
{
    const String name = member->GetShortName();
    const QString shown = QString::fromUtf8(name.c_str());
    // The element is "@" followed by the name, and its terminator must fit as well.
    if (name.Length() + 1 >= MultiFileElement::kNameBytes) {
        return QString("The name \"%1\" is too long for a cast member: a name has at most %2 characters.")
            .arg(shown)
            .arg(MultiFileElement::kNameBytes - 2);
    }
    if (castList->FindCastMember(name)) {
        return QString(
                   "The cast list already holds a member named \"%1\"; rename the file to import it as another "
                   "member.")
            .arg(shown);
    }
    return QString();
}

}  // namespace

void InsertMenuHandler::Initialise()
{
    RegisterMenuItems(this, kItems);
}

Array<String> InsertMenuHandler::GetDependencies()
{
    Array<String> names;
    names.Add("MenuManager");
    return names;
}

void InsertMenuHandler::OnMenuItem(int itemId)
{
    switch (itemId) {
        case kCastMember:
            InsertCastMember();
            break;
        case kFrameScript:
            InsertFrameScript();
            break;
        case kLight:
            AddLight();
            break;
        default:
            break;
    }
}

void InsertMenuHandler::InsertCastMember()
{
    const Array<Pointer<CastMember>> members = CreateMemberObjects();
    const QString path = AskOpenFileName(BuildImportFilter(members), nullptr);
    if (!path.isEmpty()) ImportCastMember(path);
}

bool InsertMenuHandler::ImportCastMember(const QString& path)
{
    const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
    if (!castList) return false;
    const QString reason = UnreadableReason(path);
    if (!reason.isEmpty()) {
        ShowImportProblem(QMessageBox::Warning, QString("\"%1\" cannot be imported: %2.").arg(path, reason));
        return false;
    }
    const String fileName = QFile::encodeName(path).constData();
    const Array<Pointer<CastMember>> members = CreateMemberObjects();
    bool claimed = false;
    for (int i = 0; i < members.GetSize(); ++i) {
        CastMember* member = members[i];
        const Array<String> entries = member->GetSupportedExtensions();
        for (int k = 0; k < entries.GetSize(); ++k) {
            ImportEntry entry;
            if (!SplitImportEntry(entries[k], entry) || !MatchesImportPattern(entry.pattern, fileName)) continue;
            claimed = true;
            member->SetFilePath(Pointer<QVFile>(), fileName);
            const QString problem = NameProblem(member, castList);
            if (!problem.isEmpty()) {
                ShowImportProblem(QMessageBox::Warning, problem);
                return false;
            }
            bool loaded;
            {
                const WaitCursor wait;
                loaded = member->LoadFromFile();
            }
            if (!loaded) {
                ShowImportProblem(QMessageBox::Critical, "Unable to load cast member!\n");
                // The sound importer reads every wave file the wave member reads, and more: a file
                // it refuses is damaged, and the wave member would only take it as silence.
                if (InterfaceOf<SoundImportCM>(member)) return false;
                continue;
            }
            // A model of another format or a sound was converted on loading: the cast list
            // receives the 3D or wave member of the converted file.
            Pointer<CastMember> added = member;
            if (const ModelImportCM* import = InterfaceOf<ModelImportCM>(member)) added = import->GetImportedMember();
            if (const SoundImportCM* import = InterfaceOf<SoundImportCM>(member)) added = import->GetImportedMember();
            castList->AddCastMember(added);
            if (const Pointer<VirtualDC> window = GetSharedInterface<VirtualDC>(kCastListWindowName))
                window->RedrawVirtualDC();
            NotifyProjectEdited("Insert Cast Member");
            return true;
        }
    }
    if (!claimed) {
        const String patterns = SupportedPatterns(members);
        ShowImportProblem(QMessageBox::Warning,
                          patterns.IsEmpty()
                              ? QString("\"%1\" cannot be imported: no cast member type reads files.").arg(path)
                              : QString("\"%1\" is of no type a cast member can be imported from.\nSupported types: %2")
                                    .arg(path, QString::fromUtf8(patterns.c_str())));
    }
    return false;
}

void InsertMenuHandler::InsertFrameScript()
{
    FrameNumberDialog dialog(GetMainWindow());
    if (dialog.exec() != QDialog::Accepted) return;
    AddFrameScript(dialog.GetFrameNumber());
}

bool InsertMenuHandler::AddFrameScript(int frame)
{
    // Frames are numbered from 1; the dialog accepts nothing less.
    if (frame < 1) return false;
    const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    const Pointer<Instance> script = InterfaceOf<Instance>(GetPluginManager().CreateDynamicPlugin("FrameScript"));
    const Pointer<CastMember> dummy = InterfaceOf<CastMember>(GetPluginManager().CreateDynamicPlugin("DummyCM"));
    if (!player || !timeLine || !script || !dummy) {
        Tarn::GetDebugger()->ErrorOut(
            "Unable to insert a frame script: the player or the script classes are missing.\n");
        return false;
    }
    script->SetCastMember(dummy);
    script->InitialiseProperties();
    {
        // The mouse-script handler's picking thread must not see the time line half changed.
        const SceneGuard scene;
        timeLine->AddInstance(script, FirstFreeTrack(timeLine, frame, frame), frame, frame);
        const int current = player->GetCurrentFrame();
        script->PlayerFrameChange(current, current);
    }
    NotifyProjectEdited("Insert Frame Script");
    return true;
}

bool InsertMenuHandler::AddLight()
{
    const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    const Pointer<Instance> light = InterfaceOf<Instance>(GetPluginManager().CreateDynamicPlugin("Light"));
    const Pointer<CastMember> member = InterfaceOf<CastMember>(GetPluginManager().CreateDynamicPlugin("LightCM"));
    if (!player || !timeLine || !light || !member) {
        Tarn::GetDebugger()->ErrorOut("Unable to insert a light: the player or the light classes are missing.\n");
        return false;
    }
    light->SetCastMember(member);
    light->InitialiseProperties();
    // White, above, left of and in front of the origin.
    const char* const values[][2] = {{"Blue", "1.0"},        {"Red", "1.0"},        {"Green", "1.0"},
                                     {"TranslateX", "-1.0"}, {"TranslateY", "1.0"}, {"TranslateZ", "1.0"}};
    for (const auto& value : values) light->SetPropertyValue(value[0], value[1]);
    {
        const SceneGuard scene;
        const int first = player->GetCurrentFrame();
        const int last = first + kLightExtraFrames;
        timeLine->AddInstance(light, FirstFreeTrack(timeLine, first, last), first, last);
        light->PlayerFrameChange(first, first);
    }
    NotifyProjectEdited("Insert Light");
    return true;
}
