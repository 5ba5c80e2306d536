#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "GlyphLists.h"
#include "PlatformConfig.h"

namespace {

constexpr int kSize = 200;
constexpr int kPixelsPerEm = 100;
constexpr int kOrigin = 50;  // pixel column and row of the glyph origin

// Which columns and rows of the frame hold drawn pixels.
struct Coverage {
    int left = kSize, right = -1, bottom = kSize, top = -1;
    std::vector<bool> columns = std::vector<bool>(kSize, false);
    bool Empty() const { return right < 0; }
};

// The test draws on the platform's own context, between MakeCurrent and ReleaseCurrent, with one
// em of the glyph 100 pixels high and the glyph origin at pixel (50, 50).
class GlyphListsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_platform.Loaded()) << m_platform.Failure();
        m_window = Tarn::GetWindow();
        ASSERT_TRUE(m_window->Create("glyphs"));
        m_window->MakeCurrent();
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const double extent = static_cast<double>(kSize) / kPixelsPerEm;
        const double origin = static_cast<double>(kOrigin) / kPixelsPerEm;
        glOrtho(-origin, extent - origin, -origin, extent - origin, -5, 5);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override
    {
        if (m_window) m_window->ReleaseCurrent();
    }

    static Coverage Draw(const std::vector<int>& codes, bool cullBackFaces = false)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (cullBackFaces) glEnable(GL_CULL_FACE);
        glColor3f(1, 1, 1);
        glPushMatrix();
        for (int code : codes) glCallList(kGlyphListBase + code);
        glPopMatrix();
        glDisable(GL_CULL_FACE);
        glFinish();
        std::vector<unsigned char> pixels(kSize * kSize);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
        Coverage c;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (pixels[y * kSize + x] < 128) continue;
                c.left = std::min(c.left, x);
                c.right = std::max(c.right, x);
                c.bottom = std::min(c.bottom, y);
                c.top = std::max(c.top, y);
                c.columns[x] = true;
            }
        }
        return c;
    }

    // The translation a list leaves on the modelview matrix, in em.
    static float AdvanceOf(int code)
    {
        glPushMatrix();
        glLoadIdentity();
        glCallList(kGlyphListBase + code);
        GLfloat matrix[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
        glPopMatrix();
        return matrix[12];
    }

    ScopedPlatform m_platform{"libHostwinOffscreen.so", "COffscreenHost"};
    Pointer<Window> m_window;
};

TEST_F(GlyphListsTest, EveryCodeHasAListAndDeleteFreesThem)
{
    for (int code = 0; code < kGlyphCount; ++code) EXPECT_TRUE(glIsList(kGlyphListBase + code)) << code;
    EXPECT_FALSE(glIsList(kGlyphListBase + kGlyphCount));

    DeleteGlyphLists();
    for (int code : {0, 65, 254}) EXPECT_FALSE(glIsList(kGlyphListBase + code));

    // Lists cannot nest: a build inside another list's compilation refuses and makes nothing.
    glNewList(1, GL_COMPILE);
    EXPECT_FALSE(BuildGlyphLists());
    glEndList();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(glIsList(kGlyphListBase + 65));

    EXPECT_TRUE(BuildGlyphLists());
    EXPECT_TRUE(glIsList(kGlyphListBase + 65));
}

TEST_F(GlyphListsTest, EachListEndsByMovingToTheNextCharacter)
{
    EXPECT_GT(AdvanceOf('W'), AdvanceOf('i'));
    EXPECT_GT(AdvanceOf('i'), 0.1f);
    EXPECT_LT(AdvanceOf('W'), 1.2f);
    EXPECT_GT(AdvanceOf(' '), 0.1f);
    EXPECT_TRUE(Draw({' '}).Empty());
    EXPECT_EQ(AdvanceOf(1), 0.0f);     // control codes draw nothing and take no room
    EXPECT_GT(AdvanceOf(0x80), 0.3f);  // the euro sign of 8-bit Windows text

    // Two I's stand one advance apart.
    const Coverage one = Draw({'I'});
    const Coverage two = Draw({'I', 'I'});
    ASSERT_FALSE(one.Empty());
    int secondStart = one.right + 1;
    while (secondStart < kSize && !two.columns[secondStart]) ++secondStart;
    EXPECT_NEAR(secondStart - one.left, AdvanceOf('I') * kPixelsPerEm, 1.5);
}

TEST_F(GlyphListsTest, AGlyphDrawsWhereItStands)
{
    const Coverage letter = Draw({'H'});
    ASSERT_FALSE(letter.Empty());
    EXPECT_GE(letter.left, kOrigin);
    EXPECT_LE(letter.right, kOrigin + AdvanceOf('H') * kPixelsPerEm);
    EXPECT_NEAR(letter.bottom, kOrigin, 1);  // on the base line
    EXPECT_GT(letter.top, kOrigin + 0.6 * kPixelsPerEm);
    EXPECT_LT(letter.top, kOrigin + 1.0 * kPixelsPerEm);

    const Coverage period = Draw({'.'});
    EXPECT_LT(period.top, kOrigin + 0.3 * kPixelsPerEm);
    const Coverage quote = Draw({'\''});
    EXPECT_GT(quote.bottom, kOrigin + 0.4 * kPixelsPerEm);
}

TEST_F(GlyphListsTest, BothFacesAndTheWallsFaceOutward)
{
    // Drawn with back faces culled: each view shows only the faces turned towards it.
    const Coverage front = Draw({'O'}, true);
    EXPECT_FALSE(front.Empty());

    glPushMatrix();
    glRotatef(180, 0, 1, 0);
    const Coverage back = Draw({'O'}, true);
    glPopMatrix();
    EXPECT_NEAR(back.right, kOrigin - (front.left - kOrigin), 1);  // mirrored left of the origin

    // Seen from the left, the glyph is its depth wide: the walls span z = 0 to z = -0.25.
    glPushMatrix();
    glRotatef(-90, 0, 1, 0);
    const Coverage side = Draw({'O'}, true);
    glPopMatrix();
    ASSERT_FALSE(side.Empty());
    EXPECT_NEAR(side.right - side.left + 1, kGlyphDepth * kPixelsPerEm, 1.5);
    EXPECT_NEAR(side.left, kOrigin, 1);
    EXPECT_NEAR(side.top - side.bottom, front.top - front.bottom, 1.5);
}

}  // namespace
