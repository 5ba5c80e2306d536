/*
 * Turns 8-bit character codes into flattened glyph outlines measured in em units.
 * FindGlyphFontFile asks fontconfig for a scalable bold sans face and falls back to a fixed file
 * if that fails. GlyphFont::Open loads the font with FreeType and keeps the library and the face
 * together in a Face, which frees both. Load maps the code to a Unicode code point and loads the
 * glyph unscaled. It then hands the outline to the Flattener callbacks, which append polygon
 * points to the outline's contours. Load returns false until an Open has succeeded.
 */
#include "GlyphFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace {

const char* const kFallbackFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Text is 8-bit Windows-1252, as it was stored by the first versions of the system; codes 128-159
// are its printable extras, everything else is Latin-1. Zero marks the unassigned codes.
const unsigned short kWindows1252Extras[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Codes 128 to 159 are looked up in the table, which gives zero for unassigned codes; every other
// code equals its Latin-1 code point, so 65 stays 65.
unsigned CodePoint(unsigned char code)
{
    return code >= 128 && code < 160 ? kWindows1252Extras[code - 128] : code;
}

// Collects an outline through FreeType's decomposer, flattening curves into line segments that
// stay within a small fraction of the em of the true curve.
struct Flattener {
    // MoveTo appends a new contour, and every other callback adds points to the last one.
    std::vector<std::vector<GlyphPoint>>* contours;
    double scale;      // font units to em
    double tolerance;  // font units
    // The current point in font units, which is where the next curve starts.
    GlyphPoint pen{0, 0};

    // Scales to em and skips a point equal to the one before it, so repeated points and
    // zero-length segments leave no duplicates. It needs a contour to exist already, and the
    // decomposer always starts with MoveTo.
    void Add(GlyphPoint p)
    {
        auto& contour = contours->back();
        const GlyphPoint scaled{p.x * scale, p.y * scale};
        if (!contour.empty() && contour.back().x == scaled.x && contour.back().y == scaled.y) return;
        contour.push_back(scaled);
    }
    // A curve cut into n chords strays from them by about deviation / n², so n =
    // ceil(sqrt(deviation / tolerance)) stays within tolerance. For example, a deviation of 100
    // font units with a tolerance of 2.048 gives sqrt(48.8), so 7 segments. The count is kept
    // between 1 and 64.
    int Segments(double deviation) const
    {
        return std::clamp(static_cast<int>(std::ceil(std::sqrt(deviation / tolerance))), 1, 64);
    }
    static GlyphPoint Point(const FT_Vector* v) { return {static_cast<double>(v->x), static_cast<double>(v->y)}; }
    static double Length(double x, double y) { return std::sqrt(x * x + y * y); }

    static int MoveTo(const FT_Vector* to, void* user)
    {
        auto* self = static_cast<Flattener*>(user);
        self->contours->emplace_back();
        self->pen = Point(to);
        self->Add(self->pen);
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user)
    {
        auto* self = static_cast<Flattener*>(user);
        self->pen = Point(to);
        self->Add(self->pen);
        return 0;
    }
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto* self = static_cast<Flattener*>(user);
        const GlyphPoint p0 = self->pen, p1 = Point(control), p2 = Point(to);
        // A quadratic's greatest distance from its chord is a quarter of its second difference p0
        // - 2p1 + p2.
        const int n = self->Segments(Length(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y) / 4);
        // Points are taken at t = 1/n up to t = 1, because t = 0 is the pen, which was already
        // added.
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n, u = 1 - t;
            self->Add({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
        }
        self->pen = p2;
        return 0;
    }
    static int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
    {
        auto* self = static_cast<Flattener*>(user);
        const GlyphPoint p0 = self->pen, p1 = Point(control1), p2 = Point(control2), p3 = Point(to);
        // For a cubic, the bound is three quarters of the larger of its two second differences.
        const double bend = std::max(Length(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                                     Length(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
        const int n = self->Segments(bend * 3 / 4);
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            self->Add({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
        }
        self->pen = p3;
        return 0;
    }
};

}  // namespace

// Owns the FreeType library and the face opened in it; the face is freed before its library.
struct GlyphFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face()
    {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// FcFontMatch returns its best candidate even when nothing fits the request well. So the match is
// used only when it reports a file and is scalable; otherwise, or when fontconfig cannot load, the
// fixed fallback file is returned.
std::string FindGlyphFontFile()
{
    std::string file = kFallbackFontFile;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitution steps must run before matching, so that configured aliases and default
    // properties fill in the pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* path = nullptr;
        FcBool scalable = FcFalse;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}

GlyphFont::GlyphFont() = default;

GlyphFont::~GlyphFont() = default;

// The face is built in a local object and moved in only on success. A failed Open therefore keeps
// any earlier face in use and frees whatever it had made.
bool GlyphFont::Open(const std::string& file)
{
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0) return false;
    if (FT_New_Face(face->library, file.c_str(), 0, &face->face) != 0) return false;
    // A units-per-em of zero would make Load divide by zero.
    if (!FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0) return false;
    // Load looks glyphs up by Unicode code point, so a font without a Unicode charmap is refused.
    if (FT_Select_Charmap(face->face, FT_ENCODING_UNICODE) != 0) return false;
    m_face = std::move(face);
    return true;
}

bool GlyphFont::Load(unsigned char code, GlyphOutline& outline) const
{
    // Cleared first, so every false return leaves the outline empty.
    outline = GlyphOutline{};
    if (!m_face) return false;
    FT_Face face = m_face->face;
    const unsigned codePoint = CodePoint(code);
    // Control codes and the unassigned codes, which map to zero, never reach the font. Glyph index
    // 0 is the font's missing glyph and counts as absent.
    const FT_UInt index = codePoint >= 32 ? FT_Get_Char_Index(face, codePoint) : 0;
    if (index == 0) return false;
    // With FT_LOAD_NO_SCALE the outline and the advance are in font units. Dividing by units per
    // em turns them into em: an advance of 1233 at 2048 units gives about 0.602.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;

    const double unitsPerEm = face->units_per_EM;
    outline.advance = face->glyph->advance.x / unitsPerEm;
    FT_Outline* source = &face->glyph->outline;
    // Any orientation other than TrueType's, including an outline with no direction, counts as
    // inside on the left.
    outline.insideOnLeft = FT_Outline_Get_Orientation(source) != FT_ORIENTATION_TRUETYPE;

    // The tolerance is one thousandth of an em, expressed in font units.
    Flattener flattener{&outline.contours, 1.0 / unitsPerEm, unitsPerEm / 1000.0};
    FT_Outline_Funcs funcs{};
    funcs.move_to = &Flattener::MoveTo;
    funcs.line_to = &Flattener::LineTo;
    funcs.conic_to = &Flattener::ConicTo;
    funcs.cubic_to = &Flattener::CubicTo;
    // A failed decomposition may leave partial contours behind, so they are dropped while the
    // advance is kept.
    if (FT_Outline_Decompose(source, &funcs, &flattener) != 0) {
        outline.contours.clear();
        return true;  // the character still takes its place in a line
    }
    // The decomposer repeats a contour's start point at its end; the closing edge is implied.
    std::erase_if(outline.contours, [](std::vector<GlyphPoint>& contour) {
        // Only one repeated end point is removed. A contour left with fewer than three points
        // encloses no area and is erased.
        if (contour.size() > 1 && contour.front().x == contour.back().x && contour.front().y == contour.back().y)
            contour.pop_back();
        return contour.size() < 3;
    });
    return true;
}
