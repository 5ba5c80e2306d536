#include "SelectionOutline.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <vector>

#include "CastMember.h"
#include "Lights.h"
#include "SceneLock.h"

namespace {

// The half width of the world-space cube a measurement sees: geometry beyond it is clipped.
constexpr float kMeasuredReach = 1000.0f;
// The feedback buffer starts at this many values and doubles up to the last size while a
// measurement overflows it.
constexpr size_t kFirstFeedbackSize = size_t(1) << 16;
constexpr size_t kLastFeedbackSize = size_t(1) << 24;
// The outline stands off the measured box by this part of its largest side, and at least by the
// least margin, so that it is seen beside the instance's own edges.
constexpr float kMarginPart = 0.05f;
constexpr float kLeastMargin = 0.05f;

struct Box {
    std::array<float, 3> low{};
    std::array<float, 3> high{};
    bool empty = true;

    void Add(const std::array<float, 3>& point)
    {
        for (int i = 0; i < 3; ++i) {
            low[i] = empty ? point[i] : std::min(low[i], point[i]);
            high[i] = empty ? point[i] : std::max(high[i], point[i]);
        }
        empty = false;
    }
};

// Reads the vertices of a GL_3D feedback buffer of `count` values into `box`, each turned back from
// window coordinates into the world coordinates of the measuring projection.
void AddFeedback(const std::vector<GLfloat>& buffer, GLint count, const GLint viewport[4], Box& box)
{
    GLfloat depthRange[2] = {0.0f, 1.0f};
    glGetFloatv(GL_DEPTH_RANGE, depthRange);
    const float depthSpan = depthRange[1] - depthRange[0];
    auto vertex = [&](GLint at) {
        if (at + 3 > count) return;
        const float x = (buffer[at] - viewport[0]) * 2.0f / viewport[2] - 1.0f;
        const float y = (buffer[at + 1] - viewport[1]) * 2.0f / viewport[3] - 1.0f;
        const float z = depthSpan > 0.0f ? (buffer[at + 2] - depthRange[0]) * 2.0f / depthSpan - 1.0f : 0.0f;
        // The measuring projection maps world z to -z.
        box.Add({x * kMeasuredReach, y * kMeasuredReach, -z * kMeasuredReach});
    };
    GLint at = 0;
    while (at < count) {
        const GLint token = static_cast<GLint>(buffer[at++]);
        switch (token) {
            case GL_POINT_TOKEN:
            case GL_BITMAP_TOKEN:
            case GL_DRAW_PIXEL_TOKEN:
            case GL_COPY_PIXEL_TOKEN:
                vertex(at);
                at += 3;
                break;
            case GL_LINE_TOKEN:
            case GL_LINE_RESET_TOKEN:
                vertex(at);
                vertex(at + 3);
                at += 6;
                break;
            case GL_POLYGON_TOKEN: {
                if (at >= count) return;
                const GLint corners = static_cast<GLint>(buffer[at++]);
                for (GLint i = 0; i < corners && at < count; ++i, at += 3) vertex(at);
                break;
            }
            case GL_PASS_THROUGH_TOKEN:
                ++at;
                break;
            default:
                return;  // not a token: the rest cannot be read
        }
    }
}

// Draws `instance` as the player does, into a feedback buffer under a projection that shows world
// space unchanged; the box of everything it drew, empty when it drew nothing.
Box Measure(Instance& instance, Renderable& renderable)
{
    Box box;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return box;
    static thread_local std::vector<GLfloat> buffer(kFirstFeedbackSize);
    for (;;) {
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(-kMeasuredReach, kMeasuredReach, -kMeasuredReach, kMeasuredReach, -kMeasuredReach, kMeasuredReach);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        instance.PreRenderInstance();
        renderable.Render(Pointer<Instance>(&instance));
        instance.PostRenderInstance();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        const GLint count = glRenderMode(GL_RENDER);
        if (count >= 0) {
            AddFeedback(buffer, count, viewport, box);
            return box;
        }
        if (buffer.size() >= kLastFeedbackSize) return box;  // too much to measure: no outline
        buffer.resize(buffer.size() * 2);
    }
}

void DrawBox(const Box& box)
{
    float side = 0.0f;
    for (int i = 0; i < 3; ++i) side = std::max(side, box.high[i] - box.low[i]);
    const float margin = std::max(kLeastMargin, side * kMarginPart);
    float corner[2][3];
    for (int i = 0; i < 3; ++i) {
        corner[0][i] = box.low[i] - margin;
        corner[1][i] = box.high[i] + margin;
    }
    glBegin(GL_LINES);
    // Each of the twelve edges runs along one axis, between corners that differ in it alone.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int a = 0; a < 2; ++a) {
            for (int b = 0; b < 2; ++b) {
                float from[3], to[3];
                from[axis] = corner[0][axis];
                to[axis] = corner[1][axis];
                from[u] = to[u] = corner[a][u];
                from[v] = to[v] = corner[b][v];
                glVertex3fv(from);
                glVertex3fv(to);
            }
        }
    }
    glEnd();
}

}  // namespace

void DrawSelectionOutlines(Player& player, const QColor& colour)
{
    std::vector<Box> boxes;
    {
        SceneGuard scene;
        // The drawing pass is over: its light units are counted afresh, so that each selected
        // light measured gets a unit and draws its icon.
        bool unitsReset = false;
        for (int i = 0;; ++i) {
            const Pointer<Instance> instance = player.GetRenderedInstance(i);
            if (!instance) break;
            if (!instance->IsSelected()) continue;
            const Pointer<Renderable> renderable = InterfaceOf<Renderable>(instance->GetCastMember());
            if (!renderable) continue;
            if (!unitsReset) InitLights(false);
            unitsReset = true;
            const Box box = Measure(*instance, *renderable);
            if (!box.empty) boxes.push_back(box);
        }
    }
    if (boxes.empty()) return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // The whole box is seen, also where the instance stands in front of it.
    glDisable(GL_DEPTH_TEST);
    glColor3ub(static_cast<GLubyte>(colour.red()), static_cast<GLubyte>(colour.green()),
               static_cast<GLubyte>(colour.blue()));
    for (const Box& box : boxes) DrawBox(box);
    glPopAttrib();
}
