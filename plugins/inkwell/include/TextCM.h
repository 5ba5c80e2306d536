// TextCM: the private, data-less cast member of one text instance. It draws the instance's "Text"
// with the glyph display lists of the current OpenGL context (list 1000 + character code, each
// drawing one extruded glyph and advancing along x), which the views build on their contexts.
#pragma once

#include "CastMember.h"
#include "PluginInterfaces.h"

class TextCM : public virtual BasePlugin, public virtual CastMember, public virtual Renderable {
    TARN_CLASS(TextCM)
  public:
    // A text has no file, name or icon: it never appears in the cast list.
    void SetFilePath(Pointer<QVFile>, const String&) override {}
    String GetFilePath() override { return String(); }
    String GetShortName() override { return String(); }
    Array<String> GetSupportedExtensions() override { return Array<String>(); }
    bool LoadFromFile() override { return false; }
    void DrawIcon(DrawingSurface&, const SurfaceRect&) override {}

    // Draws the text in the current colour, blended when that colour is not fully opaque; the
    // caller's blending switch is left as it was. An empty text changes nothing.
    void Render(Pointer<Instance> instance) override;
    int GetRenderOrder() override { return 500; }
};
