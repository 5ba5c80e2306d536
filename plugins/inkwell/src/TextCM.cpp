/*
 * Renders an instance's Text property as OpenGL display lists, one per byte. Blending is turned on
 * only when the current colour's alpha is not 1, and the blend state found on entry is restored at
 * the end. An absent instance, or one with empty text, draws nothing.
 */
#include "TextCM.h"

#include <GL/gl.h>

#include "GlyphLists.h"
#include "Instance.h"

TARN_REGISTER_CLASS(TextCM, TextCM, CastMember, Renderable, BasePlugin);

void TextCM::Render(Pointer<Instance> instance)
{
    String text;
    if (!instance || !instance->GetPropertyValue("Text", text) || text.IsEmpty()) return;

    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    const bool wasBlending = glIsEnabled(GL_BLEND) == GL_TRUE;
    if (colour[3] != 1.0f) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }

    // Example: a current colour of (1, 0.5, 0, a) gives an emission of (0.2, 0.1, 0, 1).
    const GLfloat emission[4] = {0.2f * colour[0], 0.2f * colour[1], 0.2f * colour[2], 1.0f};
    const GLfloat specular[4] = {0.15f, 0.15f, 0.15f, 1.0f};
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 19.0f);

    // Characters are list offsets as unsigned bytes; a code without a list draws nothing.
    glListBase(kGlyphListBase);
    glCallLists(text.Length(), GL_UNSIGNED_BYTE, text.c_str());
    // Resets the base so later glCallLists calls are not offset by the glyph base.
    glListBase(0);

    if (wasBlending) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
}
