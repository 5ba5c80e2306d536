// A main window with the program's skeleton menu bar, which records the commands and project states
// it is sent, and small readers of menus for the authoring tests.
#pragma once

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <utility>
#include <vector>

#include "AtelierWindow.h"
#include "MenuManager.h"

class SkeletonWindow : public QMainWindow {
  public:
    SkeletonWindow()
    {
        setProperty(kMainWindowProperty, true);
        QMenuBar* bar = new QMenuBar(this);
        setMenuBar(bar);
        bar->addMenu("&File")->addAction("E&xit\tAlt+F4");
        bar->addMenu("&View")->addAction("&Status Bar");
        QMenu* window = bar->addMenu("&Window");
        for (const char* text : {"&Cascade", "Tile &Horizontally", "Tile &Vertically", "&Arrange Icons"})
            window->addAction(text);
        bar->addMenu("&Help")->addAction("&About Solvane...");
    }

    std::vector<int> m_commands;
    // The project states the window was told: the file name and whether it is modified.
    std::vector<std::pair<std::string, bool>> m_projectStates;

  protected:
    bool event(QEvent* event) override
    {
        if (event->type() == CommandEvent::kType) {
            m_commands.push_back(static_cast<CommandEvent*>(event)->GetCommandId());
            return true;
        }
        if (event->type() == ProjectStateEvent::kType) {
            const auto* state = static_cast<ProjectStateEvent*>(event);
            m_projectStates.emplace_back(state->GetName().toStdString(), state->IsModified());
            return true;
        }
        return QMainWindow::event(event);
    }
};

// The captions of a menu joined by "|"; separators read "-".
inline std::string Captions(const QWidget* menu)
{
    std::string text;
    for (const QAction* item : menu->actions()) {
        if (!text.empty()) text += "|";
        text += item->isSeparator() ? std::string("-") : item->text().toStdString();
    }
    return text;
}

// The pop-up of `menu` captioned `caption`, or null.
inline QMenu* PopUp(const QWidget* menu, const char* caption)
{
    for (QAction* item : menu->actions()) {
        if (item->text() == caption) return QMenu::menuInAction(item);
    }
    return nullptr;
}

// A menu handler that records what it is asked.
class RecordingHandler : public virtual MenuHandler {
  public:
    void OnMenuItem(int itemId) override { m_performed.push_back(itemId); }
    void UpdateMenuItem(int itemId, Pointer<MenuItemState> state) override
    {
        m_updated.push_back(itemId);
        if (state) state->Enable(false);
    }
    void* FindInterface(const char* name) const override
    {
        return std::string(name) == "MenuHandler" ? static_cast<MenuHandler*>(const_cast<RecordingHandler*>(this))
                                                  : nullptr;
    }

    std::vector<int> m_performed;
    std::vector<int> m_updated;
};
