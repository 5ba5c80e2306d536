// Glyph lists: the characters of one bold sans font as extruded OpenGL display lists, so that a
// line of 3D text is one glCallLists over its bytes. Both the viewer platform and the authoring
// views build them on the contexts they draw text with.
#pragma once

// List kGlyphListBase + code draws character `code` (0 to 254) with an em of 1.0, its front face
// at z = 0 and its back face at z = -kGlyphDepth, then translates x by the character's advance.
inline constexpr unsigned kGlyphListBase = 1000;
inline constexpr int kGlyphCount = 255;
// The range DeleteGlyphLists frees: one list more than are built, as the text code always did.
inline constexpr int kGlyphListRange = 256;
inline constexpr float kGlyphDepth = 0.25f;

// Builds the lists on the current OpenGL context, replacing lists of the same numbers. False when
// no font can be read or when another display list is being compiled (lists cannot nest).
bool BuildGlyphLists();
// Frees the lists of the current context.
void DeleteGlyphLists();
