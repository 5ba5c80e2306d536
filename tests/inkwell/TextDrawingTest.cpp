#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <string>

#include "HeadlessGL.h"
#include "InkwellPlugins.h"
#include "Player.h"
#include "Project.h"
#include "TimeLine.h"

namespace {

// 64 × 64 pixels over [-4, 4] × [-4, 4]: 8 pixels a unit, the origin at pixel (32, 32).
constexpr int kSize = 64;
constexpr double kPixelsPerUnit = 8.0;

// Stand-ins for a view's glyph lists: every printable character is a 0.6 × 1 block at the
// origin followed by an advance of 1 along x. Code 255 has no list, as in the views.
void BuildGlyphLists()
{
    for (int code = 32; code < 127; ++code) {
        glNewList(1000 + code, GL_COMPILE);
        glBegin(GL_QUADS);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3f(0.6f, 0.0f, 0.0f);
        glVertex3f(0.6f, 1.0f, 0.0f);
        glVertex3f(0.0f, 1.0f, 0.0f);
        glEnd();
        glTranslatef(1.0f, 0.0f, 0.0f);
        glEndList();
    }
}

std::array<GLfloat, 4> GetFloats(GLenum what)
{
    std::array<GLfloat, 4> values{};
    glGetFloatv(what, values.data());
    return values;
}

std::array<GLfloat, 4> GetMaterial(GLenum what)
{
    std::array<GLfloat, 4> values{};
    glGetMaterialfv(GL_FRONT, what, values.data());
    return values;
}

class TextDrawing : public testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.IsReady()) << m_gl.GetError();
        BuildGlyphLists();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-4, 4, -4, 4, -20, 20);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
    }

    // One instance as the player draws it: holders before, the member, holders after.
    static void Draw(Instance* instance)
    {
        instance->PreRenderInstance();
        InterfaceOf<Renderable>(instance->GetCastMember())->Render(instance);
        instance->PostRenderInstance();
    }

    static Pointer<Instance> NewText(const char* string, const char* alpha)
    {
        Pointer<Instance> text = NewInstance("TextInstance");
        text->SetPropertyValue("Text", string);
        text->SetPropertyValue("Alpha", alpha);
        UpdateTo(text, 1);
        return text;
    }

    HeadlessGL m_gl{kSize, kSize};
};

const Rgba kBlack{0, 0, 0, 255};

}  // namespace

TEST_F(TextDrawing, BlendsOnlyBelowFullOpacityAndGivesTheCallerItsBlendingBack)
{
    // A caller that blends with (zero, one) would hide whatever is drawn while its blending is on.
    const struct {
        const char* alpha;
        bool callerBlends;
        int grey;
    } cases[] = {{"0.5", false, 128}, {"0.5", true, 128}, {"1.0", true, 255}, {"1.0", false, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("alpha ") + c.alpha + (c.callerBlends ? ", caller blending" : ""));
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        if (c.callerBlends) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ZERO, GL_ONE);
        } else {
            glDisable(GL_BLEND);
        }
        Draw(NewText("a", c.alpha));
        const Rgba pixel = m_gl.PixelAt(34, 36);
        EXPECT_NEAR(pixel.r, c.grey, 1);
        EXPECT_NEAR(pixel.b, c.grey, 1);
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.callerBlends);
        EXPECT_EQ(GetFloats(GL_CURRENT_COLOR), (std::array<GLfloat, 4>{1, 1, 1, 1}));
    }
    glDisable(GL_BLEND);
}

TEST_F(TextDrawing, ColourKeepsTheAlphaAndAlphaKeepsTheColourInEitherOrderAndBothAreUndone)
{
    for (bool colourFirst : {false, true}) {
        SCOPED_TRACE(colourFirst ? "colour holder first" : "alpha holders first");
        glClear(GL_COLOR_BUFFER_BIT);
        Pointer<Instance> text = NewText("a", "0.5");
        text->SetPropertyValue("Red", "1");
        text->SetPropertyValue("Green", "0.5");
        text->SetPropertyValue("Blue", "0");
        Array<Pointer<PropertyHolder>>& holders = text->GetPropertyHolders();
        ASSERT_EQ(holders[6]->GetClass()->GetName(), "ColorProperties");
        if (colourFirst) {
            // Move the colour holder before the two alpha holders.
            Pointer<PropertyHolder> colour = holders[6];
            for (int i = 6; i > 3; --i) holders[i] = holders[i - 1];
            holders[3] = colour;
        }
        glColor4f(0.3f, 0.6f, 0.9f, 1.0f);
        Draw(text);
        const Rgba pixel = m_gl.PixelAt(34, 36);
        EXPECT_NEAR(pixel.r, 128, 1);
        EXPECT_NEAR(pixel.g, 64, 1);
        EXPECT_EQ(pixel.b, 0);
        EXPECT_EQ(GetFloats(GL_CURRENT_COLOR), (std::array<GLfloat, 4>{0.3f, 0.6f, 0.9f, 1.0f}));
        GLint depth = -1;
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 0);
    }
}

TEST_F(TextDrawing, OnlyATextWithCharactersSetsTheMaterialAndOnlyGlyphsDraw)
{
    const struct {
        const char* string;
        bool setsMaterial;
        bool draws;
    } cases[] = {{"", false, false}, {"\xff", true, false}, {"a", true, true}};
    const std::array<GLfloat, 4> oldEmission{0.3f, 0.3f, 0.3f, 1.0f};
    const std::array<GLfloat, 4> oldSpecular{0.7f, 0.7f, 0.7f, 1.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.string + "\"");
        glClear(GL_COLOR_BUFFER_BIT);
        glMaterialfv(GL_FRONT, GL_EMISSION, oldEmission.data());
        glMaterialfv(GL_FRONT, GL_SPECULAR, oldSpecular.data());
        glMaterialf(GL_FRONT, GL_SHININESS, 50.0f);
        glColor4f(1.0f, 0.5f, 0.25f, 1.0f);
        Pointer<Instance> text = NewText(c.string, "1");
        InterfaceOf<Renderable>(text->GetCastMember())->Render(text);
        EXPECT_EQ(m_gl.CentroidOfNonBackground(kBlack).count > 0, c.draws);
        GLfloat shininess = 0;
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
        if (c.setsMaterial) {
            EXPECT_EQ(GetMaterial(GL_EMISSION), (std::array<GLfloat, 4>{0.2f, 0.1f, 0.05f, 1.0f}));
            EXPECT_EQ(GetMaterial(GL_SPECULAR), (std::array<GLfloat, 4>{0.15f, 0.15f, 0.15f, 1.0f}));
            EXPECT_EQ(shininess, 19.0f);
        } else {
            EXPECT_EQ(GetMaterial(GL_EMISSION), oldEmission);
            EXPECT_EQ(GetMaterial(GL_SPECULAR), oldSpecular);
            EXPECT_EQ(shininess, 50.0f);
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(TextDrawing, ThePlayerDrawsTheGlyphsWhereTheTextIsPlaced)
{
    Pointer<Project> project = GetSharedInterface<Project>("Project");
    Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>("Time Line");
    Pointer<Player> player = GetSharedInterface<Player>("Player");
    // "Text" is four glyph blocks; their middle lies 1.8 units right of the text's origin, 0.5 up.
    const struct {
        const char *x, *y, *scaleX;
        double middleX, middleY;
    } cases[] = {{"-1", "2", "1", -1 + 1.8, 2.5}, {"-3", "-3", "0.5", -3 + 0.9, -2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("at ") + c.x + ", " + c.y);
        project->NewProject();
        glClear(GL_COLOR_BUFFER_BIT);
        Pointer<Instance> text = NewText("Text", "1");
        text->SetPropertyValue("TranslateX", c.x);
        text->SetPropertyValue("TranslateY", c.y);
        text->SetPropertyValue("TranslateZ", "1");
        text->SetPropertyValue("ScaleX", c.scaleX);
        timeLine->AddInstance(text, 1, 1, 10);
        player->SetFrame(3);
        player->Render(false);
        const PixelCentroid drawn = m_gl.CentroidOfNonBackground(kBlack);
        EXPECT_GT(drawn.count, 0);
        // Pixel indices count from the pixels' lower left corners.
        EXPECT_NEAR(drawn.x + 0.5, (c.middleX + 4) * kPixelsPerUnit, 0.75);
        EXPECT_NEAR(drawn.y + 0.5, (c.middleY + 4) * kPixelsPerUnit, 0.75);
    }
    project->NewProject();
}
