/*
 * Runs "goto" lines by evaluating the text after the keyword and its blanks, then sending the
 * player to that frame.
 */
#include "GoToInterpreter.h"

#include "Player.h"
#include "PropertyText.h"
#include "ScriptText.h"
#include "SharedObjects.h"

TARN_REGISTER_CLASS(GoToInterpreter, BasePlugin, GoToInterpreter, ScriptLineInterpreter);

bool GoToInterpreter::ExecuteLine(const String& line)
{
    // The match ignores case but needs a space after the word, so "GOTO 3" qualifies and "goto3"
    // does not.
    if (!StartsWithNoCase(line, "goto ")) return false;
    const char* rest = line.c_str() + 5;
    while (IsScriptBlank(*rest)) ++rest;
    String value;
    if (!m_compiler->EvaluateExpression(rest, value)) return false;
    Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    if (!player) return false;
    const int frame = ParseInteger(value);
    // A value of 0 or -4 sends the player to frame 1.
    player->SetFrame(frame < 1 ? 1 : frame);
    return true;
}
