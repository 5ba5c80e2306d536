/*
 * Names a new instance after its cast member, with blanks removed, adding 2, 3 and so on until the
 * time line finds no instance with that name.
 */
#include "InstanceNaming.h"

#include <string>

#include "ScriptText.h"
#include "TimeLine.h"

String NewInstanceName(TimeLine* timeLine, const String& memberName)
{
    const String base = RemoveBlanksOutsideQuotes(memberName);
    if (!timeLine || base.IsEmpty() || !timeLine->FindInstance(base)) return base;
    // Example: with Cube and Cube2 taken, this returns Cube3.
    for (int number = 2;; ++number) {
        const String name = base + std::to_string(number).c_str();
        if (!timeLine->FindInstance(name)) return name;
    }
}
