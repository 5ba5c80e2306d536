// Draws the cast list window's grid into its off-screen image: one cell per member, left to right
// and top to bottom in cast-list order, each with the member's icon and short name.
#pragma once

#include <QImage>
#include <QPalette>

#include "CastMember.h"

struct CastListPicture {
    int firstRow = 0;               // the cell row shown at the top
    CastMember* pressed = nullptr;  // the member being dragged, or null
    CastMember* hover = nullptr;    // the member under the pointer, or null
};

// The cells' size in pixels.
inline constexpr int kCastCellWidth = 60;
inline constexpr int kCastCellHeight = 56;

// Fills `image` with the button face and draws the cells of `members` from the first row of
// `picture` down to the last one the image shows. Returns the number of columns (image width / 60);
// with none, nothing but the background is drawn.
int DrawCastList(QImage& image, const QPalette& palette, const Array<Pointer<CastMember>>& members,
                 const CastListPicture& picture);
