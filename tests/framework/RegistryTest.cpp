/*
 * Exercises the class registry: lookup by name, which names an object answers, creation for a
 * requested name, single-instance classes, two modules registering one name, and the trace written
 * when a registration appears or goes. Widget and Solo are registered in this file. g_widgetsAlive
 * counts live Widgets, so a test can see whether CreateObject left an object behind.
 */
#include <gtest/gtest.h>

#include "ExceptionText.h"
#include "Tarn.h"
#include "TarnClass.h"
#include "TarnException.h"

namespace {

// Widget's constructor increments this count and its destructor decrements it.
int g_widgetsAlive = 0;

class Gadget : public virtual BaseObject {
    TARN_INTERFACE(Gadget)
};

class Widget : public virtual Gadget {
    TARN_CLASS(Widget)
  public:
    Widget() { ++g_widgetsAlive; }
    ~Widget() override { --g_widgetsAlive; }
};

class Solo : public virtual Gadget {
    TARN_SINGLE_INSTANCE_CLASS(Solo)
};

}  // namespace

TARN_REGISTER_CLASS(Widget, Widget, Gadget);
TARN_REGISTER_SINGLE_INSTANCE_CLASS(Solo, Solo, Gadget);

namespace {

}  // namespace

TEST(Registry, LookupIsExactAndCaseSensitive)
{
    EXPECT_EQ(RTTIClass::FindClass("Widget")->GetName(), "Widget");
    // Lookup is case sensitive: "widget" throws ClassNotFoundException with the name as asked.
    EXPECT_EQ(DescriptionOfThrow([] { RTTIClass::FindClass("widget"); }), "Class not found: widget");
    EXPECT_EQ(DescriptionOfThrow([] { RTTIClass::FindClass("NoSuchClass"); }), "Class not found: NoSuchClass");
    // With no name given, the message carries a fixed placeholder.
    EXPECT_EQ(ClassNotFoundException().GetDescription(), "Class not found: Classname unspecified");
    // Names may come from a file: bytes outside printable ASCII are shown escaped.
    EXPECT_EQ(ClassNotFoundException("Box\x1b[2J\n\xc3\\").GetDescription(),
              "Class not found: Box\\x1B[2J\\x0A\\xC3\\x5C");
}

TEST(Registry, FrameworkClassesAnswerTheirNames)
{
    Pointer<Debugger> debugger =
        static_cast<Debugger*>(RTTIClass::FindClass("DefaultDebugger")->CreateObject("Debugger"));
    ASSERT_TRUE(debugger);
    // A DefaultDebugger answers its own class name but not "BaseObject", and a plain Exception
    // does not answer "Exception". GetClass still gives each object its class name.
    EXPECT_NE(debugger->FindInterface("DefaultDebugger"), nullptr);
    EXPECT_EQ(debugger->FindInterface("BaseObject"), nullptr);
    EXPECT_EQ(debugger->GetClass()->GetName(), "DefaultDebugger");
    Exception e;
    EXPECT_EQ(e.FindInterface("Exception"), nullptr);
    EXPECT_EQ(ClassNotFoundException().GetClass()->GetName(), "ClassNotFoundException");
    EXPECT_EQ(Pointer<BaseObject>(new BaseObject)->GetClass()->GetName(), "BaseObject");
}

TEST(Registry, OrdinaryCreateLeavesNoObjectForAnUnansweredName)
{
    const RTTIClass* cls = RTTIClass::FindClass("Widget");
    // Asking Widget for a name it does not answer returns null and leaves no Widget alive.
    // ImplementsInterface also leaves none alive.
    EXPECT_EQ(cls->CreateObject("Debugger"), nullptr);
    EXPECT_EQ(g_widgetsAlive, 0);
    EXPECT_FALSE(cls->ImplementsInterface("Debugger"));
    EXPECT_TRUE(cls->ImplementsInterface("Gadget"));
    EXPECT_EQ(g_widgetsAlive, 0);
    Pointer<Gadget> gadget = static_cast<Gadget*>(cls->CreateObject("Gadget"));
    EXPECT_EQ(g_widgetsAlive, 1);
    // Dropping the last Pointer destroys the Widget.
    gadget = nullptr;
    EXPECT_EQ(g_widgetsAlive, 0);
}

TEST(Registry, SingleInstanceRequestsReachTheRememberedObject)
{
    const RTTIClass* cls = RTTIClass::FindClass("Solo");
    // With a null name, each request makes a new object, so first and second differ.
    Pointer<BaseObject> first = static_cast<BaseObject*>(static_cast<Solo*>(cls->CreateObject(nullptr)));
    Pointer<BaseObject> second = static_cast<BaseObject*>(static_cast<Solo*>(cls->CreateObject(nullptr)));
    EXPECT_NE(first, second);
    // A named request is answered by the remembered object, which is the latest one made, second.
    Gadget* answer = static_cast<Gadget*>(cls->CreateObject("Gadget"));
    EXPECT_EQ(answer, static_cast<Gadget*>(static_cast<Solo*>(second.Get()->FindInterface("Solo"))));
    EXPECT_EQ(cls->CreateObject("Widget"), nullptr);  // answered by the remembered object: no
    EXPECT_TRUE(cls->ImplementsInterface("Solo"));
    EXPECT_EQ(second->GetRefCount(), 1);  // the implements check used a temporary
    // Once the remembered object is gone, the next request makes a new one.
    second = nullptr;
    Pointer<Gadget> fresh = static_cast<Gadget*>(cls->CreateObject("Gadget"));
    EXPECT_TRUE(fresh);
    // 'first' is still alive, so a result different from it shows the object is new.
    EXPECT_NE(static_cast<void*>(fresh.Get()), static_cast<void*>(first.Get()));
}

TEST(Registry, TheLaterOfTwoModulesWinsAndTheEarlierReturnsAfterUnloading)
{
    const String a = String(TEST_MODULE_DIR) + "/TwinA.so";
    const String b = String(TEST_MODULE_DIR) + "/TwinB.so";
    // Loading B after A makes TwinClass answer B's name. Unloading B brings back A's registration,
    // and unloading both leaves no class of that name.
    ASSERT_TRUE(Tarn::LoadLibrary(a));
    EXPECT_TRUE(RTTIClass::FindClass("TwinClass")->ImplementsInterface("TwinA"));
    ASSERT_TRUE(Tarn::LoadLibrary(b));
    EXPECT_TRUE(RTTIClass::FindClass("TwinClass")->ImplementsInterface("TwinB"));
    Tarn::UnloadLibrary(b);
    EXPECT_TRUE(RTTIClass::FindClass("TwinClass")->ImplementsInterface("TwinA"));
    Tarn::UnloadLibrary(a);
    EXPECT_EQ(DescriptionOfThrow([] { RTTIClass::FindClass("TwinClass"); }), "Class not found: TwinClass");
}

TEST(Registry, RegistrationAndRemovalAreTracedToTheDebugOutput)
{
    // Tracing is on only while loading and unloading, so the registration messages reach the
    // captured stderr.
    setenv("TARN_TRACE", "1", 1);
    const String a = String(TEST_MODULE_DIR) + "/TwinA.so";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Tarn::LoadLibrary(a));
    Tarn::UnloadLibrary(a);
    const std::string trace = testing::internal::GetCapturedStderr();
    setenv("TARN_TRACE", "0", 1);
    // GetFirst is read after unloading, when it is the class TwinClass was placed in front of. The
    // test expects the trace to name that class as Next.
    const std::string head =
        "RTTI constructed: 'TwinClass', Next: '" + std::string(RTTIClass::GetFirst()->GetName()) + "'\n";
    EXPECT_NE(trace.find(head), std::string::npos) << trace;
    EXPECT_NE(trace.find("* RTTI destructed: 'TwinClass'\n"), std::string::npos) << trace;
}
