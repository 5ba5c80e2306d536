#include "WindowLayout.h"

#include <QSettings>

#include <algorithm>

#include "AtelierSettings.h"
#include "ViewMenuHandler.h"
#include "castlist/CastListFrame.h"

namespace {

// Under kLayoutGroup: the open windows' item ids back to front, and the geometry of each by its id.
constexpr const char* kWindowsKey = "Layout/Windows";
constexpr const char* kGeometryKey = "Layout/Window%1";

}  // namespace

std::vector<LayoutWindow> TidyLayout(QSize area)
{
    const int width = std::max(area.width(), 1);
    const int height = std::max(area.height(), 1);
    // The time line shows a dozen tracks where the area allows; the views keep most of the height.
    const int timeLineHeight = std::clamp(height * 3 / 10, std::min(160, height / 2), 320);
    const int top = height - timeLineHeight;
    const int castListWidth = std::min(5 * CastListFrame::kCellWidth + 30, width / 4);
    const int columns = width - castListWidth;
    const int orthoWidth = columns * 3 / 10;
    const int cameraWidth = columns - orthoWidth;
    std::vector<LayoutWindow> windows = {
        {ViewMenuHandler::kCamera, QRect(0, 0, cameraWidth, top)},
        {ViewMenuHandler::kCastList, QRect(columns, 0, castListWidth, top)},
        {ViewMenuHandler::kTimeLine, QRect(0, top, width, timeLineHeight)},
    };
    const int views[] = {ViewMenuHandler::kTop, ViewMenuHandler::kFront, ViewMenuHandler::kSide};
    for (int i = 0; i < 3; ++i) {
        const int from = top * i / 3;
        windows.push_back({views[i], QRect(cameraWidth, from, orthoWidth, top * (i + 1) / 3 - from)});
    }
    return windows;
}

bool StoredLayout(std::vector<LayoutWindow>& windows)
{
    const QSettings settings(kSettingsOrganisation, kSettingsApplication);
    windows.clear();
    if (!settings.contains(kWindowsKey)) return false;
    for (const QVariant& id : settings.value(kWindowsKey).toList()) {
        const int itemId = id.toInt();
        const QRect geometry = settings.value(QString(kGeometryKey).arg(itemId)).toRect();
        // Settings edited by hand or kept by another version: what is not a window is left out.
        if (itemId < ViewMenuHandler::kCamera || itemId > ViewMenuHandler::kCastList || !geometry.isValid()) continue;
        windows.push_back({itemId, geometry});
    }
    return true;
}

void StoreLayout(const std::vector<LayoutWindow>& windows)
{
    QSettings settings(kSettingsOrganisation, kSettingsApplication);
    settings.remove(kLayoutGroup);
    QVariantList ids;
    for (const LayoutWindow& window : windows) {
        ids << window.itemId;
        settings.setValue(QString(kGeometryKey).arg(window.itemId), window.geometry);
    }
    settings.setValue(kWindowsKey, ids);
}
