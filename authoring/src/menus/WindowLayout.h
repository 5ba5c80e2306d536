// WindowLayout: where the document windows stand in the main window's document area. A first
// start gets a tidy arrangement; the one the author leaves is kept per user and comes back at the
// next start. Plain data: the View menu's handler opens and places the windows.
#pragma once

#include <QRect>
#include <QSize>

#include <vector>

#include "TarnExport.h"

// The settings group the layout is kept in.
inline constexpr const char* kLayoutGroup = "Layout";

struct LayoutWindow {
    int itemId;      // the View menu item that opens the window
    QRect geometry;  // in the document area
};

// Every window for a document area of `area`: the camera view large at the top left, the three
// orthographic views in a column beside it, the cast list at the right and the time line across
// the whole width at the bottom. Nothing overlaps and the area is covered.
TARN_EXPORT std::vector<LayoutWindow> TidyLayout(QSize area);
// The windows kept by StoreLayout, back to front, into `windows`; false when no layout was ever
// kept (a first start), true also when the author had closed every window.
TARN_EXPORT bool StoredLayout(std::vector<LayoutWindow>& windows);
// Keeps `windows` (back to front) for the next start, in place of what was kept before.
TARN_EXPORT void StoreLayout(const std::vector<LayoutWindow>& windows);
