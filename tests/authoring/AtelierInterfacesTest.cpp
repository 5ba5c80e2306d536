/*
 * Tests the authoring module's AtelierInterfaces plug-in and its plug-in list. The first test
 * builds class records by hand, each answering a fixed set of interface names. It feeds them to
 * RedirectClass, checks the lists they were sorted into, and checks that GetAtelierInterfaces
 * returns the object only between Initialise and Uninitialise. The second test compares the
 * module's list text with a fixed order of class names.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "module/AtelierInterfaces.h"

// Declared with C linkage, so the test calls the unmangled list function directly.
extern "C" const char* GetAuthoringPluginList();

namespace {

// Class records that answer exactly the names they are given, as a module's classes do.
template <const char* const* kNames>
bool Answers(const char* name)
{
    // Walks the array until it reaches the null entry, so every kNames array must end in nullptr.
    for (const char* const* n = kNames; *n; ++n) {
        if (std::strcmp(*n, name) == 0) return true;
    }
    return false;
}
void* CreateNothing(const char*)
{
    return nullptr;
}

// kPlain answers only BasePlugin, and the test expects its class in none of the three lists.
constexpr const char* kHandler[] = {"BasePlugin", "InputEventHandler", nullptr};
constexpr const char* kMemberAndInstance[] = {"BasePlugin", "CastMember", "Instance", nullptr};
constexpr const char* kMember[] = {"BasePlugin", "CastMember", nullptr};
constexpr const char* kPlain[] = {"BasePlugin", nullptr};

TEST(AtelierInterfaces, SortsClassesIntoEveryListTheyBelongToInTheOrderOffered)
{
    const RTTIClass firstHandler("FirstHandler", &CreateNothing, &Answers<kHandler>);
    const RTTIClass both("BothCM", &CreateNothing, &Answers<kMemberAndInstance>);
    const RTTIClass member("OnlyCM", &CreateNothing, &Answers<kMember>);
    const RTTIClass plain("Plain", &CreateNothing, &Answers<kPlain>);
    const RTTIClass laterHandler("LaterHandler", &CreateNothing, &Answers<kHandler>);

    Pointer<AtelierInterfaces> interfaces = new AtelierInterfaces;
    // Constructing the object does not register it; GetAtelierInterfaces stays null until
    // Initialise.
    EXPECT_EQ(GetAtelierInterfaces(), nullptr);
    interfaces->Initialise();
    EXPECT_EQ(GetAtelierInterfaces(), interfaces.Get());
    // Plain and OnlyCM are offered in swapped order, so the expected lists show that each list
    // keeps the order of the calls and that a class answering two interfaces lands in both.
    for (const RTTIClass* cls : {&firstHandler, &both, &plain, &member, &laterHandler}) interfaces->RedirectClass(cls);

    // Puts a space after every name, the last one included, so an empty list gives an empty
    // string.
    const auto names = [](const Array<const RTTIClass*>& list) {
        std::string text;
        for (int i = 0; i < list.GetSize(); ++i) text += std::string(list[i]->GetName()) + " ";
        return text;
    };
    EXPECT_EQ(names(interfaces->GetInputHandlerClasses()), "FirstHandler LaterHandler ");
    EXPECT_EQ(names(interfaces->GetMemberClasses()), "BothCM OnlyCM ");
    EXPECT_EQ(names(interfaces->GetInstanceClasses()), "BothCM ");
    interfaces->Uninitialise();
    EXPECT_EQ(GetAtelierInterfaces(), nullptr);
}

// The order decides the order of input handlers in every window: every class of the module, once,
// in its place.
TEST(AtelierInterfaces, ThePluginListNamesEveryClassOnceInItsOrder)
{
    const std::vector<std::string> order = {"DeleteHandler",
                                            "AuthoringScriptExceptionHandler",
                                            "MDIChildUpdater",
                                            "ControlMenuHandler",
                                            "AddKeyFrameHandler",
                                            "KeyFrameEasingHandler",
                                            "MoveInstances",
                                            "ScrubFrames",
                                            "CastMemberToInstance",
                                            "AtelierInterfaces",
                                            "EditHistory",
                                            "Autosave",
                                            "TimeLineSelection",
                                            "SelectInViewHandler",
                                            "TransformObjectHandler",
                                            "TransformViewHandler",
                                            "FileMenuHandler",
                                            "EditMenuHandler",
                                            "InsertMenuHandler",
                                            "ViewMenuHandler",
                                            "HelpMenuHandler",
                                            "MenuManagerStdImpl",
                                            "AcceleratorManagerStdImpl",
                                            "ModelImportCM",
                                            "SoundImportCM"};
    std::string expected;
    // The expected text is each name followed by a line feed, the last one included, with nothing
    // else between them.
    for (const std::string& name : order) expected += name + "\n";
    EXPECT_EQ(GetAuthoringPluginList(), expected);
}

}  // namespace
