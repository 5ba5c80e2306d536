/*
 * Inserts a new text instance at the player's current frame, on the first track empty over the
 * next kInsertedTextExtraFrames frames, and returns it. It returns null when the Player, the Time
 * Line or either text plug-in is missing. The instance gets a TextCM cast member, default text and
 * a translation before it is added, and the frame is set again afterwards.
 */
#include "TextInsertion.h"

#include "Player.h"
#include "PluginManager.h"
#include "SharedObjects.h"
#include "TimeLine.h"

Pointer<Instance> InsertText()
{
    Pointer<Player> player = GetSharedInterface<Player>("Player");
    Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>("Time Line");
    if (!player || !timeLine) return nullptr;

    const int first = player->GetCurrentFrame();
    const int last = first + kInsertedTextExtraFrames;
    int track = 1;
    while (timeLine->GetInstances(track, first, last).GetSize() > 0) ++track;

    Pointer<Instance> text = InterfaceOf<Instance>(GetPluginManager().CreateDynamicPlugin("TextInstance"));
    Pointer<CastMember> member = InterfaceOf<CastMember>(GetPluginManager().CreateDynamicPlugin("TextCM"));
    if (!text || !member) return nullptr;
    text->SetCastMember(member);
    text->InitialiseProperties();
    text->SetPropertyValue("Text", "Text");
    text->SetPropertyValue("TranslateX", "-1.0");
    text->SetPropertyValue("TranslateY", "2.0");
    text->SetPropertyValue("TranslateZ", "1.0");

    timeLine->AddInstance(text, track, first, last);
    player->SetFrame(first);
    return text;
}
