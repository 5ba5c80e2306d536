/*
 * Adds the guide item to the Help menu. When the item is chosen, it shows the guide at the page of
 * the active document window, creating the one GuideWindow on first use with the main window as
 * parent.
 */
#include "HelpMenuHandler.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "AtelierWindow.h"
#include "MenuRegistration.h"
#include "VirtualKeys.h"
#include "help/HelpPage.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(HelpMenuHandler, MenuHandler, HelpMenuHandler, StaticInstancePlugin, BasePlugin);

namespace {

// Before the program's own About item.
const MenuItemSpec kItems[] = {
    {.itemId = HelpMenuHandler::kGuide,
     .path = "&Help\n0",
     .text = "Author's &Guide\tF1",
     .prompt = "Open the author's guide at the page of the active window\nAuthor's Guide (F1)",
     .shortcutFlags = kAccelVirtualKey | kAccelNoInvert,
     .shortcutKey = kVkF1},
    {.path = "&Help\n1", .separator = true},
};

// The guide page of the active document window, or the contents.
QString PageOfActiveWindow()
{
    QMainWindow* window = GetMainWindow();
    auto* area = window ? qobject_cast<QMdiArea*>(window->centralWidget()) : nullptr;
    const QString page = GetHelpPage(area ? area->activeSubWindow() : nullptr);
    // When GetHelpPage gives no page, the guide opens at its contents.
    return page.isEmpty() ? QString(GuideWindow::kContentsPage) : page;
}

}  // namespace

HelpMenuHandler::~HelpMenuHandler()
{
    Uninitialise();
}

void HelpMenuHandler::Initialise()
{
    RegisterMenuItems(this, kItems);
}

void HelpMenuHandler::Uninitialise()
{
    // QPointer reads null once the window is gone, so deleting it then, or a second time from the
    // destructor, deletes nothing.
    delete m_guide.data();
}

Array<String> HelpMenuHandler::GetDependencies()
{
    Array<String> names;
    names.Add(MenuManager::kInterfaceName);
    names.Add(AcceleratorManager::kInterfaceName);
    return names;
}

void HelpMenuHandler::OnMenuItem(int itemId)
{
    if (itemId != kGuide) return;
    const QString page = PageOfActiveWindow();
    // Made on first use, or again after the earlier window was destroyed, since QPointer then
    // reads null.
    if (!m_guide) m_guide = new GuideWindow(GetMainWindow());
    m_guide->ShowPage(page);
}
