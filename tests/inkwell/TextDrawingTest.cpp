/*
 * Tests how the text module draws into a headless 64 × 64 OpenGL context. Each test starts with
 * freshly built glyph lists, a black frame, an orthographic view, lighting off and back faces
 * culled, and the lists are deleted again afterwards. Texts made by NewText are drawn either
 * through Draw, which runs the instance's holders around the member's Render as the player does,
 * or by the shared player itself. The pixels read back are counted by CoverageOf or averaged by
 * the headless context, and the GL state left behind is compared with what the caller set.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cstdlib>
#include <string>

#include "GlyphLists.h"
#include "HeadlessGL.h"
#include "InkwellPlugins.h"
#include "Player.h"
#include "Project.h"
#include "TimeLine.h"

namespace {

// 64 × 64 pixels over [-1, 3] × [-1, 3]: 16 pixels a unit, the origin at pixel (16, 16).
constexpr int kSize = 64;
// 64 pixels over 4 units give 16 a unit; the left edge at −1 lies one unit, 16 pixels, left of the
// origin.
constexpr double kPixelsPerUnit = 16.0;
constexpr double kOriginPixel = 16.0;

// Only for queries that return at most four values; the buffer holds no more.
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

const Rgba kBlack{0, 0, 0, 255};

class TextDrawing : public testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.IsReady()) << m_gl.GetError();
        // ASSERT so no test draws without lists; TearDown deletes them, so each test builds its
        // own.
        ASSERT_TRUE(BuildGlyphLists());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 3, -1, 3, -20, 20);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Without lighting the current colour reaches the pixels directly, so expected colours
        // follow from colour and alpha alone.
        glDisable(GL_LIGHTING);
        // Only the glyphs' front faces: the back faces would cover them again where seen through.
        glEnable(GL_CULL_FACE);
    }
    void TearDown() override { DeleteGlyphLists(); }

    // How many pixels were drawn, and how many of them differ from `colour` by more than one step.
    struct Coverage {
        int drawn = 0, otherColour = 0;
    };
    Coverage CoverageOf(Rgba colour) const
    {
        Coverage coverage;
        for (const Rgba& p : m_gl.ReadPixels()) {
            // Pixels left exactly at the clear colour count as background, so a drawn pure black
            // pixel would not be counted.
            if (p == kBlack) continue;
            ++coverage.drawn;
            // Alpha is not compared; one step of rounding per channel is allowed.
            if (std::abs(p.r - colour.r) > 1 || std::abs(p.g - colour.g) > 1 || std::abs(p.b - colour.b) > 1)
                ++coverage.otherColour;
        }
        return coverage;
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
        // Each text is brought to relative frame 1 before a test draws it.
        UpdateTo(text, 1);
        return text;
    }

    HeadlessGL m_gl{kSize, kSize};
};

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
        Draw(NewText("H", c.alpha));
        const uint8_t grey = uint8_t(c.grey);
        const Coverage coverage = CoverageOf({grey, grey, grey, 255});
        EXPECT_GT(coverage.drawn, 40);
        EXPECT_EQ(coverage.otherColour, 0);
        // The caller's blending switch is left as it was, and the current colour is back to white.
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
        Pointer<Instance> text = NewText("H", "0.5");
        text->SetPropertyValue("Red", "1");
        text->SetPropertyValue("Green", "0.5");
        text->SetPropertyValue("Blue", "0");
        if (colourFirst) {
            // Move the colour holder to the front, before the two alpha holders.
            Array<Pointer<PropertyHolder>>& holders = text->GetPropertyHolders();
            // The holders before the colour holder shift back one place and it takes index 0;
            // ASSERT_GT requires it to be found and not already first.
            const int colour = holders.Find(HolderOf(text, "ColorProperties"));
            ASSERT_GT(colour, 0);
            const Pointer<PropertyHolder> moved = holders[colour];
            for (int i = colour; i > 0; --i) holders[i] = holders[i - 1];
            holders[0] = moved;
        }
        glColor4f(0.3f, 0.6f, 0.9f, 1.0f);
        Draw(text);
        // Colour (1, 0.5, 0) at alpha 0.5 over black gives 127.5, 63.75 and 0, read as 128, 64 and
        // 0 in either holder order; the 0.3, 0.6, 0.9 set before does not show.
        const Coverage coverage = CoverageOf({128, 64, 0, 255});
        EXPECT_GT(coverage.drawn, 40);
        EXPECT_EQ(coverage.otherColour, 0);
        EXPECT_EQ(GetFloats(GL_CURRENT_COLOR), (std::array<GLfloat, 4>{0.3f, 0.6f, 0.9f, 1.0f}));
        GLint depth = -1;
        // An attribute stack depth of 0 shows each push made while drawing was popped again.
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
    } cases[] = {{"", false, false}, {"\xff", true, false}, {"H", true, true}};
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
        // Render is called alone, without the holders' steps, so the material it leaves is read
        // directly.
        InterfaceOf<Renderable>(text->GetCastMember())->Render(text);
        EXPECT_EQ(m_gl.CentroidOfNonBackground(kBlack).count > 0, c.draws);
        GLfloat shininess = 0;
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
        if (c.setsMaterial) {
            // The emission is 0.2 times the current colour (1, 0.5, 0.25), with alpha 1.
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
    Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    // The middle of the glyphs in units from the text's origin, as the player draws it unmoved.
    auto drawAt = [&](const char* x, const char* y, const char* scaleX) {
        // A new project empties the time line, so each placement draws only the text added below.
        project->NewProject();
        glClear(GL_COLOR_BUFFER_BIT);
        Pointer<Instance> text = NewText("Text", "1");
        text->SetPropertyValue("TranslateX", x);
        text->SetPropertyValue("TranslateY", y);
        text->SetPropertyValue("TranslateZ", "1");
        text->SetPropertyValue("ScaleX", scaleX);
        timeLine->AddInstance(text, 1, 1, 10);
        player->SetFrame(3);
        player->Render(false);
        const PixelCentroid drawn = m_gl.CentroidOfNonBackground(kBlack);
        EXPECT_GT(drawn.count, 100) << x << ", " << y;
        // Pixel indices count from the pixels' lower left corners.
        return std::array<double, 2>{(drawn.x + 0.5 - kOriginPixel) / kPixelsPerUnit,
                                     (drawn.y + 0.5 - kOriginPixel) / kPixelsPerUnit};
    };
    const std::array<double, 2> unmoved = drawAt("0", "0", "1");
    EXPECT_GT(unmoved[0], 0.5);  // the text runs to the right of its origin
    EXPECT_GT(unmoved[1], 0.1);  // and stands on it
    const struct {
        const char *x, *y, *scaleX;
        double tx, ty, sx;
    } cases[] = {{"0", "1.5", "1", 0, 1.5, 1}, {"-0.8", "-0.5", "0.5", -0.8, -0.5, 0.5}};
    for (const auto& c : cases) {
        const std::array<double, 2> placed = drawAt(c.x, c.y, c.scaleX);
        // Scaling acts about the text's origin, so x becomes tx plus sx times the unmoved offset,
        // while y, unscaled, only shifts by ty; the tolerance is one pixel, 1/16 unit.
        EXPECT_NEAR(placed[0], c.tx + c.sx * unmoved[0], 1.0 / kPixelsPerUnit) << c.x << ", " << c.y;
        EXPECT_NEAR(placed[1], c.ty + unmoved[1], 1.0 / kPixelsPerUnit) << c.x << ", " << c.y;
    }
    // Leaves the shared project empty for the tests that follow.
    project->NewProject();
}
