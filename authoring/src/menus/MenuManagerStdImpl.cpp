/*
 * Builds the main window's menu bar from paths and sends its commands back to the handlers that
 * added them. A path is a series of segments separated by newlines. Each segment is either a
 * canonical number, which is a position, or a caption. ResolvePath descends through pop-ups until
 * a segment names no pop-up, and that segment gives the insert position. AddMenuItem records each
 * command item under a new command id. OnCommand, OnUpdateCommand and GetPromptString find that
 * record by id and forward to its handler.
 */
#include "MenuManagerStdImpl.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "AtelierWindow.h"
#include "TarnFormat.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(MenuManagerStdImpl, MenuManager, MenuManagerStdImpl, SharedObject,
                                    StaticInstancePlugin, BasePlugin);

namespace {

// The longest caption part that takes part in a comparison.
constexpr int kMaxCaption = 255;

// "3" and "-1" are positions; "03", "+3" and " 3" are captions, since they do not print back as
// themselves.
bool IsCanonicalNumber(const std::string& segment, int& number)
{
    // An empty segment is never a number, so it is matched as a caption.
    if (segment.empty()) return false;
    // strtoll sets errno only on a range error, so errno must be cleared first or a stale value
    // would reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(segment.c_str(), &end, 10);
    // A non-zero *end means trailing text, as in "3a", which makes the segment a caption.
    if (errno != 0 || *end != 0 || value < INT32_MIN || value > INT32_MAX) return false;
    number = static_cast<int>(value);
    // Example: "03" parses to 3, but Format gives "3", which differs from the segment, so "03" is
    // a caption.
    return segment == Format("%d", number).c_str();
}

// The position `segment` names in `menu` (a QMenuBar or a QMenu), or -1.
int ResolveSegment(QWidget* menu, const std::string& segment)
{
    int number = 0;
    // A number is returned unchecked; a position out of range later yields no sub-menu in
    // SubMenuAt and an append in InsertAt.
    if (IsCanonicalNumber(segment, number)) return number;
    const QList<QAction*> items = menu->actions();
    for (int i = 0; i < items.size(); ++i) {
        // Captions are compared as UTF-8 bytes cut to 255, while the segment is not cut, so a
        // segment longer than that matches nothing.
        const QByteArray caption = items[i]->text().toUtf8().left(kMaxCaption);
        if (caption == QByteArray::fromStdString(segment)) return i;
    }
    return -1;
}

QMenu* SubMenuAt(QWidget* menu, int position)
{
    const QList<QAction*> items = menu->actions();
    if (position < 0 || position >= items.size()) return nullptr;
    // Null for a plain item, which ends the descent in ResolvePath.
    return QMenu::menuInAction(items[position]);
}

// The menu to insert into and the position to insert at. Descent stops at the first segment that
// names no pop-up (nothing at all, or a plain item); that segment then gives the position.
void ResolvePath(QWidget* bar, const std::string& path, QWidget*& menu, int& position)
{
    menu = bar;
    std::string::size_type start = 0;
    std::string last;
    for (;;) {
        const std::string::size_type separator = path.find('\n', start);
        // The last segment is never descended into; it only chooses the position.
        if (separator == std::string::npos) {
            last = path.substr(start);
            break;
        }
        const std::string segment = path.substr(start, separator - start);
        QMenu* subMenu = SubMenuAt(menu, ResolveSegment(menu, segment));
        if (!subMenu) {
            last = segment;
            break;
        }
        menu = subMenu;
        start = separator + 1;
    }
    // An empty last segment, as for an empty path, means append to the end of the menu.
    position = last.empty() ? -1 : ResolveSegment(menu, last);
}

void InsertAt(QWidget* menu, int position, QAction* action)
{
    const QList<QAction*> items = menu->actions();
    // A position of -1 or one past the end gives a null `before`, and insertAction then appends.
    QAction* before = (position >= 0 && position < items.size()) ? items[position] : nullptr;
    menu->insertAction(before, action);
}

bool HasPopUp(QWidget* menu, const QString& caption)
{
    for (QAction* item : menu->actions()) {
        if (item->text() == caption && QMenu::menuInAction(item)) return true;
    }
    return false;
}

}  // namespace

int MenuManagerStdImpl::AddMenuItem(int itemId, String path, String text, Pointer<MenuHandler> handler, bool popUp,
                                    bool separator, String prompt)
{
    QMainWindow* window = GetMainWindow();
    QMenuBar* bar = window ? qobject_cast<QMenuBar*>(window->menuWidget()) : nullptr;
    // Without a main window, or when its menu widget is not a QMenuBar, nothing is inserted and no
    // record is kept.
    if (!bar) return -1;

    QWidget* menu = nullptr;
    int position = -1;
    ResolvePath(bar, path.c_str(), menu, position);
    const QString caption = QString::fromUtf8(text.c_str());

    int commandId = -1;
    if (popUp) {
        // A second pop-up with the same caption in the same menu is not made; later paths then
        // resolve by caption to the first one.
        if (HasPopUp(menu, caption)) return -1;
        QMenu* subMenu = new QMenu(caption, menu);
        InsertAt(menu, position, subMenu->menuAction());
    } else if (separator) {
        QAction* line = new QAction(menu);
        line->setSeparator(true);
        InsertAt(menu, position, line);
    } else {
        // Ids only increase and are not reset by Uninitialise, so a cleared record's id is never
        // handed out again.
        commandId = m_nextCommandId++;
        // Appended, so records stay in registration order.
        m_records.SetAt(m_records.GetSize(), new MenuItemRecord(commandId, itemId, handler, prompt));
        QAction* item = new QAction(caption, menu);
        item->setData(commandId);
        // A menu item sends its command to the main window, the same way a shortcut does.
        QObject::connect(item, &QAction::triggered, item, [commandId] { SendCommand(commandId); });
        InsertAt(menu, position, item);
    }
    bar->update();
    return commandId;
}

Pointer<MenuItemRecord> MenuManagerStdImpl::FindRecord(int commandId) const
{
    for (int i = 0; i < m_records.GetSize(); ++i) {
        // Null entries are skipped; the first record with the id wins.
        if (m_records[i] && m_records[i]->m_commandId == commandId) return m_records[i];
    }
    return nullptr;
}

void MenuManagerStdImpl::OnCommand(int commandId)
{
    const Pointer<MenuItemRecord> record = FindRecord(commandId);
    // An unknown id or a record without a handler is ignored.
    if (record && record->m_pHandler) record->m_pHandler->OnMenuItem(record->m_itemId);
}

void MenuManagerStdImpl::OnUpdateCommand(int commandId, Pointer<MenuItemState> state)
{
    const Pointer<MenuItemRecord> record = FindRecord(commandId);
    if (record && record->m_pHandler) record->m_pHandler->UpdateMenuItem(record->m_itemId, state);
}

String MenuManagerStdImpl::GetPromptString(int commandId)
{
    const Pointer<MenuItemRecord> record = FindRecord(commandId);
    // An unknown id gives an empty prompt.
    return record ? record->m_prompt : String();
}
