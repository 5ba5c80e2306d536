// The font the glyph lists are made from, read as flattened outlines in em units.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct GlyphPoint {
    double x;
    double y;
};

// One character's outline: closed polygons (the closing edge is implied) in em units.
struct GlyphOutline {
    std::vector<std::vector<GlyphPoint>> contours;
    // The side of each contour's direction on which the glyph's inside lies; TrueType fonts draw
    // outer contours clockwise (inside on the right), PostScript fonts counter-clockwise.
    bool insideOnLeft = true;
    double advance = 0.0;
};

// The file of a bold sans font: fontconfig's choice, or the packaged DejaVu Sans Bold.
std::string FindGlyphFontFile();

class GlyphFont {
  public:
    GlyphFont();
    ~GlyphFont();
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;

    // Opens a scalable font file; false when it cannot be read as one.
    bool Open(const std::string& file);
    // The outline of an 8-bit character code (Windows-1252 text). False when the font has no
    // glyph for it (control codes, unassigned codes); `outline` is then empty.
    bool Load(unsigned char code, GlyphOutline& outline) const;

  private:
    struct Face;
    std::unique_ptr<Face> m_face;
};
