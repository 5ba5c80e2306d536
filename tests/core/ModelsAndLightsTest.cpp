/*
 * Tests 3D model instances and lights: which cast members each accepts, short names of model
 * paths, the placement holders and their key-framed values, the modelview matrix a placement sets,
 * light colours and their record, the OpenGL light units the player hands out while drawing and
 * picking, a project save and load, and a textured member's icon. Model files are written to
 * scratch paths with CobWriter; the drawing tests run in a small headless GL context. The shared
 * time line, project and cast list are reset or emptied by the tests that fill them.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <string>

#include "CobWriter.h"
#include "CorePlugins.h"
#include "DiskFile.h"
#include "FieldIO.h"
#include "HeadlessGL.h"
#include "Instance3D.h"
#include "Light.h"
#include "Lights.h"
#include "PictureFixtures.h"
#include "Player.h"
#include "Project.h"
#include "PropertyText.h"
#include "ScratchPath.h"
#include "TimeLine.h"

namespace {

// The model library is loaded by name, as the programs do, before the plug-ins.
class ModelLibrary : public testing::Environment {
  public:
    void SetUp() override
    {
        // The library is found in the application folder named by SOLVANE_APP_DIR.
        ASSERT_TRUE(Tarn::LoadLibrary((std::string(std::getenv("SOLVANE_APP_DIR")) + "/libQVObject.so").c_str()));
    }
};

// Global environments are set up in the order they are registered, and these two are defined in
// this order in one file, so the model library is loaded first.
testing::Environment* const g_models = testing::AddGlobalTestEnvironment(new ModelLibrary);
testing::Environment* const g_plugins = testing::AddGlobalTestEnvironment(new CorePlugins);

std::string Value(HasProperties* object, const char* name)
{
    String value = "<none>";
    object->GetPropertyValue(name, value);
    return value.c_str();
}

double Real(HasProperties* object, const char* name)
{
    return ParseReal(Value(object, name).c_str());
}

template <class I = Instance>
Pointer<I> NewInstance(const char* className)
{
    // InitialiseProperties gives the instance its holders and their first values before any key
    // frame is added.
    Pointer<I> instance = Create<I>(className);
    instance->InitialiseProperties();
    return instance;
}

void SetKeyFrame(Instance* instance, int frame, const char* name, const char* value)
{
    InterfaceOf<AllowsKeyFrames>(instance)->AddKeyFrame(frame)->SetPropertyValue(name, value);
}

void UpdateTo(Instance* instance, int relativeFrame)
{
    InterfaceOf<AllowsKeyFrames>(instance)->UpdateToFrame(relativeFrame);
}

// A one-triangle model file around `x` on the X axis, named `name`.cob.
std::string ModelFile(const std::string& name)
{
    // One triangle with a single texture coordinate; each corner pairs a vertex index with that
    // coordinate's index 0.
    CobPolygonObject object;
    object.id = 1;
    object.name = name;
    object.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}};
    object.texCoords = {{0, 0}};
    CobFace face;
    face.corners = {{0, 0}, {1, 0}, {2, 0}};
    object.faces = {face};
    CobWriter writer;
    writer.AddPolygonObject(object);
    writer.AddEnd();
    // The file is named after the object, so the member's short name comes out as the name passed
    // in.
    const std::string path = ScratchPath(name + ".cob");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
    // nothing.
    EXPECT_TRUE(writer.Save(path));
    return path;
}

}  // namespace

// An Instance3D takes a model member and refuses a light's or a test member; a Light refuses a
// model member.
TEST(Models, InstancesAcceptOnlyModelMembers)
{
    Pointer<Instance> model = NewInstance("Instance3D");
    EXPECT_TRUE(model->AcceptsCastMember(Create<CastMember>("CastMember3D")));
    EXPECT_FALSE(model->AcceptsCastMember(Create<CastMember>("LightCM")));
    EXPECT_FALSE(model->AcceptsCastMember(Create<CastMember>("TestMember")));
    EXPECT_FALSE(NewInstance("Light")->AcceptsCastMember(Create<CastMember>("CastMember3D")));
}

// Both slash kinds end a folder, a leading "@" is dropped and only the last extension goes, so
// "ship.large.cob" becomes "ship.large"; ".cob" has nothing before its dot and stays whole, and
// "@keep.cob" keeps its extension.
TEST(Models, ShortNamesDropFoldersAndTheLastExtension)
{
    const struct {
        const char* path;
        const char* name;
    } cases[] = {{"C:\\models\\ship.large.cob", "ship.large"},
                 {"@ship", "ship"},
                 {"models/cube", "cube"},
                 {".cob", ".cob"},
                 {"a/b\\c.d", "c"},
                 {"plain", "plain"},
                 {"@keep.cob", "keep.cob"}};
    for (const auto& c : cases) EXPECT_STREQ(ShortNameOfPath(c.path), c.name) << c.path;
    const std::string longName(300, 'n');
    // A 300-character name must come back whole.
    EXPECT_STREQ(ShortNameOfPath(("dir/" + longName + ".cob").c_str()), longName.c_str());
}

// The standard holder comes first, then two transformation holders; names are found ignoring case,
// yet "type" finds nothing while "Type" is empty.
TEST(Models, ANewInstanceHasItsPlacementHolders)
{
    Pointer<Instance> instance = NewInstance("Instance3D");
    Array<Pointer<PropertyHolder>>& holders = instance->GetPropertyHolders();
    ASSERT_GE(holders.GetSize(), 3);
    EXPECT_EQ(holders[0]->GetClass()->GetName(), "InstanceStdProperties");
    EXPECT_EQ(holders[1]->GetClass()->GetName(), "TransformationProperties");
    EXPECT_EQ(holders[2]->GetClass()->GetName(), "TransformationProperties");
    EXPECT_EQ(Value(instance, "TranslateX"), "0.000000");
    EXPECT_EQ(Value(instance, "ScaleZ"), "1.000000");
    EXPECT_EQ(Value(instance, "AccumScaleZ"), "1.000000");
    EXPECT_EQ(Value(instance, "translatex"), "0.000000");
    EXPECT_EQ(Value(instance, "type"), "<none>");
    EXPECT_EQ(Value(instance, "Type"), "");
}

// Moving adds 2 units and 90 degrees over frames 1 to 5 and again over 5 to 9, so frame 3 gives 1
// and 45, frame 6 gives 2.5 and 112.5; growing climbs from 1 to 3 over frames 1 to 11, 0.2 a
// frame, so frame 6 gives 2 and frame 20 stays 3.
TEST(Models, KeyFramesMoveTurnAndScale)
{
    Pointer<Instance> moving = NewInstance("Instance3D");
    SetKeyFrame(moving, 5, "TranslateX", "2");
    SetKeyFrame(moving, 9, "TranslateX", "2");
    SetKeyFrame(moving, 5, "RotationY", "90");
    SetKeyFrame(moving, 9, "RotationY", "90");
    Pointer<Instance> growing = NewInstance("Instance3D");
    SetKeyFrame(growing, 11, "ScaleX", "3");
    const struct {
        int frame;
        double translation, rotation, scale;
    } cases[] = {{3, 1, 45, 1.4},  {6, 2.5, 112.5, 2}, {7, 3, 135, 2.2},
                 {9, 4, 180, 2.6}, {11, 4, 180, 3},    {20, 4, 180, 3}};
    for (const auto& c : cases) {
        UpdateTo(moving, c.frame);
        UpdateTo(growing, c.frame);
        EXPECT_NEAR(Real(moving, "AccumTranslateX"), c.translation, 1e-5) << c.frame;
        EXPECT_NEAR(Real(moving, "AccumRotationY"), c.rotation, 1e-4) << c.frame;
        EXPECT_NEAR(Real(growing, "AccumScaleX"), c.scale, 1e-5) << c.frame;
    }
}

TEST(Models, ThePlacementTranslatesAfterTurningAfterScaling)
{
    // The matrix can only be read back from a current context.
    HeadlessGL gl(16, 16);
    ASSERT_TRUE(gl.IsReady()) << gl.GetError();
    Pointer<Instance> instance = NewInstance("Instance3D");
    instance->SetPropertyValue("TranslateX", "10");
    instance->SetPropertyValue("RotationY", "90");
    instance->SetPropertyValue("ScaleX", "1");
    UpdateTo(instance, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    instance->PreRenderInstance();
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    instance->PostRenderInstance();
    // The model point (1, 0, 0), column-major.
    EXPECT_NEAR(m[0] + m[12], 10.0f, 1e-5);
    EXPECT_NEAR(m[1] + m[13], 0.0f, 1e-5);
    EXPECT_NEAR(m[2] + m[14], -1.0f, 1e-5);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    // A depth of 1 means PostRenderInstance popped what PreRenderInstance pushed.
    EXPECT_EQ(depth, 1);  // popped again
}

// A light has three holders and a LightCM member from the start; its key frame at 11 makes red and
// green fall from 1 to 0 over frames 1 to 11, so at frame 6 they are half way while blue stays 1.
TEST(Lights, ColourBlendsAndTheRecordStartsWithBlue)
{
    Pointer<Instance> light = NewInstance("Light");
    ASSERT_EQ(light->GetPropertyHolders().GetSize(), 3);
    EXPECT_TRUE(light->GetCastMember());
    EXPECT_EQ(light->GetCastMember()->GetClass()->GetName(), "LightCM");
    EXPECT_EQ(Value(light, "Red"), "1.000000");  // a new light is white
    SetKeyFrame(light, 11, "Red", "0");
    SetKeyFrame(light, 11, "Green", "0");
    SetKeyFrame(light, 11, "Blue", "1");
    UpdateTo(light, 6);
    EXPECT_EQ(Value(light, "AccumRed"), "0.500000");
    EXPECT_EQ(Value(light, "AccumGreen"), "0.500000");
    EXPECT_EQ(Value(light, "AccumBlue"), "1.000000");

    Pointer<PropertyHolder> colour = Create<PropertyHolder>("LightProperties");
    colour->SetPropertyValue("Red", "0.25");
    colour->SetPropertyValue("Green", "0.5");
    colour->SetPropertyValue("Blue", "0.75");
    const std::string path = ScratchPath("light.bin");
    Pointer<QVFile> file = new DiskFile;
    ASSERT_TRUE(file->OpenFile(path.c_str(), "wb"));
    InterfaceOf<Persistent>(colour)->WriteToFile(file);
    file->CloseFile();
    ASSERT_TRUE(file->OpenFile(path.c_str(), "rb"));
    // The holder's record is 26 bytes and opens with blue, green and red as float32, in that
    // order.
    EXPECT_EQ(file->GetFileSize(), 26u);
    EXPECT_FLOAT_EQ(ReadFloat32(file), 0.75f);
    EXPECT_FLOAT_EQ(ReadFloat32(file), 0.5f);
    EXPECT_FLOAT_EQ(ReadFloat32(file), 0.25f);
}

namespace {

bool LightOn(GLenum unit)
{
    return glIsEnabled(unit) == GL_TRUE;
}

std::array<GLfloat, 4> Diffuse(GLenum unit)
{
    std::array<GLfloat, 4> colour{};
    glGetLightfv(unit, GL_DIFFUSE, colour.data());
    return colour;
}

}  // namespace

// At frame 2 the red light takes unit 0 and the blue one unit 1, and no third unit is switched on;
// InitLights(true) then switches both off.
TEST(Lights, EachLightTakesTheNextUnitInDrawingOrderAlsoWhilePicking)
{
    HeadlessGL gl(64, 64);
    ASSERT_TRUE(gl.IsReady()) << gl.GetError();
    Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    Pointer<Instance> red = NewInstance("Light");
    red->SetPropertyValue("Green", "0");
    red->SetPropertyValue("Blue", "0");
    Pointer<Instance> blue = NewInstance("Light");
    blue->SetPropertyValue("Red", "0");
    blue->SetPropertyValue("Green", "0");
    timeLine->AddInstance(red, 2, 1, 10);
    timeLine->AddInstance(blue, 3, 1, 10);
    Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    player->SetFrame(2);
    player->Render(false);
    EXPECT_TRUE(LightOn(GL_LIGHT0));
    EXPECT_TRUE(LightOn(GL_LIGHT1));
    EXPECT_FALSE(LightOn(GL_LIGHT2));
    EXPECT_EQ(Diffuse(GL_LIGHT0), (std::array<GLfloat, 4>{1, 0, 0, 1}));
    EXPECT_EQ(Diffuse(GL_LIGHT1), (std::array<GLfloat, 4>{0, 0, 1, 1}));
    InitLights(true);
    EXPECT_FALSE(LightOn(GL_LIGHT0));
    EXPECT_FALSE(LightOn(GL_LIGHT1));

    // The icons are drawn under the lights' selection names.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, -20, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GLuint hits[64];
    glSelectBuffer(64, hits);
    // In selection mode the player draws each light's icon under its selection name, so the
    // returned hit count must be 2, one per light.
    glRenderMode(GL_SELECT);
    player->Render(true);
    EXPECT_EQ(glRenderMode(GL_RENDER), 2);
    // Picking hands out the light units again, so unit 1 is back on afterwards.
    EXPECT_TRUE(LightOn(GL_LIGHT1));
    // The time line is shared by all tests, so the lights are taken off it again.
    timeLine->RemoveInstance(red, 0);
    timeLine->RemoveInstance(blue, 0);
}

// The crate's key frames are added out of order, one instance has no member, and the lamp has a
// key frame of its own; all of it must survive a save and a reopen.
TEST(Models, SaveAndLoadKeepMembersKeyFramesAndLights)
{
    Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    project->NewProject();
    Pointer<CastMember> member = Create<CastMember>("CastMember3D");
    member->SetFilePath(nullptr, ModelFile("Crate").c_str());
    ASSERT_TRUE(member->LoadFromFile());
    GetSharedInterface<CastList>(kCastListName)->AddCastMember(member);
    Pointer<Instance> crate = NewInstance("Instance3D");
    crate->SetCastMember(member);
    crate->SetPropertyValue("InstanceName", "Crate1");
    SetKeyFrame(crate, 9, "TranslateY", "4");
    SetKeyFrame(crate, 3, "TranslateY", "1");
    Pointer<Instance> lonely = NewInstance("Instance3D");
    lonely->SetPropertyValue("InstanceName", "NoMember");
    Pointer<Instance> light = NewInstance("Light");
    light->SetPropertyValue("InstanceName", "Lamp");
    SetKeyFrame(light, 4, "Blue", "0.5");
    Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    timeLine->AddInstance(crate, 1, 1, 20);
    timeLine->AddInstance(lonely, 1, 1, 20);
    timeLine->AddInstance(light, 2, 1, 20);
    const std::string path = ScratchPath("models.slv");
    ASSERT_TRUE(project->SaveProject(nullptr, path.c_str()));
    project->NewProject();
    ASSERT_TRUE(project->OpenProject(nullptr, path.c_str()));

    Pointer<Instance> loaded = timeLine->FindInstance("Crate1");
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->GetCastMember());
    EXPECT_STREQ(loaded->GetCastMember()->GetShortName(), "Crate");
    // After the round trip the member's path is kept as "@" followed by its short name.
    EXPECT_STREQ(loaded->GetCastMember()->GetFilePath(), "@Crate");
    Array<Pointer<KeyFrame>>& keyFrames = static_cast<Instance3D*>(InterfaceOf<Instance3D>(loaded))->GetKeyFrames();
    // The key frames come back sorted by frame number, 3 before 9, though 9 was added first.
    ASSERT_EQ(keyFrames.GetSize(), 2);
    EXPECT_EQ(keyFrames[0]->GetFrameNo(), 3);
    EXPECT_EQ(keyFrames[1]->GetFrameNo(), 9);
    EXPECT_TRUE(timeLine->FindInstance("NoMember")->GetCastMember().IsNull());
    Pointer<Instance> lamp = timeLine->FindInstance("Lamp");
    ASSERT_TRUE(lamp && lamp->GetCastMember());
    EXPECT_EQ(lamp->GetCastMember()->GetClass()->GetName(), "LightCM");
    UpdateTo(lamp, 4);
    EXPECT_EQ(Value(lamp, "AccumBlue"), "0.500000");
    // Leaves an empty project behind for the tests that follow.
    project->NewProject();
}

namespace {

// The pictures the member hands over for its icon, kept with their pixels.
class IconSurface : public DrawingSurface {
  public:
    // Keeps a copy of the image as three bytes a pixel, sized width times height, along with the
    // rectangle it was drawn in.
    void DrawImage(const IconImage& image, const SurfaceRect& rect) override
    {
        m_width = image.width;
        m_height = image.height;
        m_pixels.assign(image.pixels, image.pixels + size_t(image.width) * size_t(image.height) * 3);
        m_rect = rect;
    }
    void FillRect(const SurfaceRect&, SurfaceColour) override {}
    void DrawLine(int, int, int, int, SurfaceColour) override {}
    void DrawText(const SurfaceRect&, const String&, SurfaceColour) override {}
    // Pixels are stored row after row, three bytes each, and returned as opaque.
    Rgba At(int x, int y) const
    {
        const uint8_t* p = &m_pixels[(size_t(y) * size_t(m_width) + size_t(x)) * 3];
        return {p[0], p[1], p[2], 255};
    }

    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_pixels;
    SurfaceRect m_rect;
};

}  // namespace

// The object's material names a texture, and the file carries that picture as a 2 by 2 PNG whose
// four pixels are the four quarters.
TEST(Models, ATexturedMemberShowsItsPictureAsItsIcon)
{
    CobPolygonObject object;
    object.id = 1;
    object.name = "Painted";
    object.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}};
    object.texCoords = {{0, 0}};
    CobFace face;
    face.corners = {{0, 0}, {1, 0}, {2, 0}};
    object.faces = {face};
    CobWriter writer;
    writer.AddPolygonObject(object);
    CobMaterial material;
    material.id = 2;
    material.parentId = 1;
    material.texture = "quarters.png";
    writer.AddMaterial(material);
    writer.AddImage(3, "quarters.png", EncodePNG(2, 2, kQuarters));
    writer.AddEnd();
    const std::string path = ScratchPath("Painted.cob");
    ASSERT_TRUE(writer.Save(path));
    Pointer<CastMember> painted = Create<CastMember>("CastMember3D");
    painted->SetFilePath(nullptr, path.c_str());
    ASSERT_TRUE(painted->LoadFromFile());
    IconSurface surface;
    // The icon fills the rectangle from (4, 5) to (59, 46), 55 by 41 pixels, so each corner pixel
    // shows one quarter of the picture.
    painted->DrawIcon(surface, SurfaceRect{4, 5, 59, 46});
    ASSERT_EQ(surface.m_width, 55);
    ASSERT_EQ(surface.m_height, 41);
    EXPECT_EQ(surface.m_rect.left, 4);
    // The picture's quarters, its top row first as in the file.
    EXPECT_EQ(surface.At(0, 0), kQuarters[0]);
    EXPECT_EQ(surface.At(54, 0), kQuarters[1]);
    EXPECT_EQ(surface.At(0, 40), kQuarters[2]);
    EXPECT_EQ(surface.At(54, 40), kQuarters[3]);

    // A model without pictures keeps the model icon.
    Pointer<CastMember> plain = Create<CastMember>("CastMember3D");
    plain->SetFilePath(nullptr, ModelFile("Plain").c_str());
    ASSERT_TRUE(plain->LoadFromFile());
    IconSurface plainSurface;
    plain->DrawIcon(plainSurface, SurfaceRect{4, 5, 59, 46});
    // The same rectangle as above, so the two icons differ in their pixels alone.
    EXPECT_EQ(plainSurface.m_width, 55);
    EXPECT_NE(plainSurface.m_pixels, surface.m_pixels);
}
