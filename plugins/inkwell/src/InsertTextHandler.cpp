/*
 * Adds a Text item under an Insert menu and, when it is chosen, puts a new text instance on the
 * first free track of the time line. InsertText needs the Player and Time Line shared objects and
 * the TextInstance and TextCM plug-ins. If any of them is missing it returns false, and OnMenuItem
 * reports an error. The scene guard is held for the whole change.
 */
#include "InsertTextHandler.h"

#include "Player.h"
#include "PluginManager.h"
#include "SceneLock.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TimeLine.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(InsertTextHandler, MenuHandler, InsertTextHandler, StaticInstancePlugin,
                                    BasePlugin);

namespace {
// A new text lives from the current frame to 20 frames after it.
constexpr int kExtraFrames = 20;
}  // namespace

// Names MenuManager as a dependency; Initialise looks it up and adds no items when it is absent.
Array<String> InsertTextHandler::GetDependencies()
{
    Array<String> dependencies;
    dependencies.Add("MenuManager");
    return dependencies;
}

void InsertTextHandler::Initialise()
{
    Pointer<MenuManager> menus = GetSharedInterface<MenuManager>(kMenuManagerName);
    if (!menus) return;
    menus->AddMenuItem(-1, "&Window", "I&nsert", this, true, false, "");
    menus->AddMenuItem(kText, "I&nsert\n*", "Text", this, false, false, "Insert a text into the scene\nInsert Text");
}

void InsertTextHandler::OnMenuItem(int itemId)
{
    if (itemId != kText) return;
    if (!InsertText())
        Tarn::GetDebugger()->ErrorOut("Unable to insert a text: the player or the text classes are missing.\n");
}

bool InsertTextHandler::InsertText()
{
    Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    if (!player || !timeLine) return false;
    // The mouse-script handler's picking thread must not see the time line half changed.
    SceneGuard scene;

    const int first = player->GetCurrentFrame();
    const int last = first + kExtraFrames;
    // Tracks are tried from 1 upwards, and the first with no instance between first and last is
    // used. Example: at frame 40 the range is 40 to 60; if tracks 1 and 2 hold instances there,
    // track 3 is chosen.
    int track = 1;
    while (timeLine->GetInstances(track, first, last).GetSize() > 0) ++track;

    Pointer<Instance> text = InterfaceOf<Instance>(GetPluginManager().CreateDynamicPlugin("TextInstance"));
    Pointer<CastMember> member = InterfaceOf<CastMember>(GetPluginManager().CreateDynamicPlugin("TextCM"));
    // Returning here leaves the time line unchanged.
    if (!text || !member) return false;
    text->SetCastMember(member);
    // Properties are set up after the cast member is attached and before the values below are set,
    // since those values go to the holders this call adds.
    text->InitialiseProperties();
    text->SetPropertyValue("Text", "Text");
    text->SetPropertyValue("TranslateX", "-1.0");
    text->SetPropertyValue("TranslateY", "2.0");
    text->SetPropertyValue("TranslateZ", "1.0");

    timeLine->AddInstance(text, track, first, last);
    // Setting the same frame again evaluates the new text, so the views show it at once.
    player->SetFrame(first);
    return true;
}
