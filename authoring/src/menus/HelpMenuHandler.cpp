#include "HelpMenuHandler.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <iterator>

#include "AtelierWindow.h"
#include "MenuRegistration.h"
#include "VirtualKeys.h"
#include "help/HelpPage.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(HelpMenuHandler, MenuHandler, HelpMenuHandler, StaticInstancePlugin, BasePlugin)

namespace {

// Before the program's own About item.
const MenuItemSpec kItems[] = {
    {HelpMenuHandler::kGuide, "&Help\n0", "Author's &Guide\tF1", false, false,
     "Open the author's guide at the page of the active window\nAuthor's Guide (F1)", kAccelVirtualKey | kAccelNoInvert,
     kVkF1},
    {-1, "&Help\n1", "", false, true, "", 0, 0},
};

// The guide page of the active document window, or the contents.
QString PageOfActiveWindow()
{
    QMainWindow* window = GetMainWindow();
    auto* area = window ? qobject_cast<QMdiArea*>(window->centralWidget()) : nullptr;
    const QString page = GetHelpPage(area ? area->activeSubWindow() : nullptr);
    return page.isEmpty() ? QString(GuideWindow::kContentsPage) : page;
}

}  // namespace

HelpMenuHandler::~HelpMenuHandler()
{
    Uninitialise();
}

void HelpMenuHandler::Initialise()
{
    RegisterMenuItems(this, kItems, static_cast<int>(std::size(kItems)));
}

void HelpMenuHandler::Uninitialise()
{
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
    if (!m_guide) m_guide = new GuideWindow(GetMainWindow());
    m_guide->ShowPage(page);
}
