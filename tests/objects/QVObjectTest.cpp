/*
 * Checks the runtime class registry and object lookup of QVObject. A class record found by name
 * creates a QV3DObject, and its interfaces answer only to the two exact names. A model loaded from
 * a CobWriter tree of Arm, Hand and Finger is then searched with FindObject in any letter case,
 * the root included.
 */
#include <gtest/gtest.h>

#include "CobFixtures.h"

TEST(QVObject, IsCreatedByNameAndAnswersItsTwoNamesOnly)
{
    const RTTIClass* record = RTTIClass::FindClass("QVObject");
    Pointer<QV3DObject> model = static_cast<QV3DObject*>(record->CreateObject("QV3DObject"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->FindInterface("QVObject"), model->FindInterface("QV3DObject"));
    EXPECT_EQ(model->FindInterface("qv3dobject"), nullptr);
    EXPECT_EQ(record->CreateObject("Debugger"), nullptr);
    EXPECT_TRUE(record->ImplementsInterface("QVObject"));
    EXPECT_FALSE(record->ImplementsInterface("QVFile"));
    EXPECT_STREQ(model->GetName(), "");  // a fresh object has no name
}

TEST(QVObject, FindObjectIgnoresCaseAndSearchesDepthFirst)
{
    CobWriter writer;
    CobObjectFields group;
    group.id = 1;
    group.name = "Arm";
    writer.AddGroup(group);
    CobPolygonObject hand = Square(2, 0, 0, 1, 1);
    hand.parentId = 1;
    hand.name = "Hand";
    writer.AddPolygonObject(hand);
    CobPolygonObject finger = Square(3, 0, 0, 1, 1);
    finger.parentId = 2;
    finger.name = "Finger";
    writer.AddPolygonObject(finger);
    LoadedModel result = LoadBytes(Bytes(writer));
    ASSERT_TRUE(result.loaded);
    // Hand is the root's first child and Finger is Hand's first child, so each name reaches one
    // object on a different level; an unknown name gives a null pointer.
    Pointer<QV3DObject> found = result.model->FindObject("HAND");
    EXPECT_EQ(found.Get(), static_cast<QV3DObject*>(result.model->GetChildren()[0].Get()));
    EXPECT_EQ(result.model->FindObject("arm").Get(), static_cast<QV3DObject*>(result.model.Get()));
    const QVObject& handObject = *result.model->GetChildren()[0];
    EXPECT_EQ(result.model->FindObject("finger").Get(), static_cast<QV3DObject*>(handObject.GetChildren()[0].Get()));
    EXPECT_FALSE(result.model->FindObject("Leg"));
}
