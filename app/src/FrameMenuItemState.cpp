/*
 * Adapts one QAction to the MenuItemState interface during a menu update query. Each setter writes
 * straight to the action, and FindInterface answers only to MenuItemState's name.
 */
#include "FrameMenuItemState.h"

#include <QAction>
#include <QActionGroup>

#include <cstring>

void FrameMenuItemState::SetCheck(bool checked)
{
    // An item that has once been checked stays checkable. SetCheck(false) on a plain item leaves
    // it plain.
    m_pItem->setCheckable(checked || m_pItem->isCheckable());
    m_pItem->setChecked(checked);
}

void FrameMenuItemState::SetRadio(bool checked)
{
    // Qt draws the radio mark for items of an exclusive group.
    if (!m_pItem->actionGroup()) {
        // The group is parented to the item, so it is deleted with it. ExclusiveOptional lets
        // every item in it be unchecked.
        QActionGroup* group = new QActionGroup(m_pItem);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        group->addAction(m_pItem);
    }
    SetCheck(checked);
}

void FrameMenuItemState::Enable(bool enabled)
{
    m_pItem->setEnabled(enabled);
}

void FrameMenuItemState::SetText(const String& text)
{
    m_pItem->setText(QString::fromUtf8(text.c_str()));
}

void FrameMenuItemState::Show(bool shown)
{
    m_pItem->setVisible(shown);
}

void* FrameMenuItemState::FindInterface(const char* name) const
{
    if (std::strcmp(name, MenuItemState::kInterfaceName) == 0)
        return static_cast<MenuItemState*>(const_cast<FrameMenuItemState*>(this));
    return nullptr;
}
