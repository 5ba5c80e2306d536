// CMainFrame: the main window of the authoring program. It has no commands of its own beyond the
// skeleton menu: commands 101 to 256, their state and their prompts belong to the "Menu Manager",
// key presses go to the "KBAccel Manager" first, and its timer ticks advance the "Player".
#pragma once

#include <QMainWindow>

#include "AtelierWindow.h"

class QLabel;
class QMdiArea;
class QMenu;

// The commands of the skeleton menu and the idle prompt, numbered as the window system does.
enum PlatformCommand {
    kIdIdleMessage = 57345,
    kIdWindowArrange = 57649,
    kIdWindowCascade = 57650,
    kIdWindowTileHorizontal = 57651,
    kIdWindowTileVertical = 57652,
    kIdAppAbout = 57664,
    kIdAppExit = 57665,
    kIdViewStatusBar = 59393,
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    // The range of command ids the menu manager owns.
    static constexpr int kFirstRoutedCommand = 101;
    static constexpr int kLastRoutedCommand = 256;
    static constexpr const char* kTitle = kMainWindowTitle;

    CMainFrame();
    ~CMainFrame() override;

    // Builds the window: the splash (owned by the frame), the skeleton menu, the status bar and
    // the published player timer.
    bool Create();

    // Shows the prompt of a command in the message pane and returns the id shown before.
    int SetStatusPrompt(int commandId);
    QString GetMessageText() const;
    // Offers a key press to the accelerator manager, unless a field being typed into takes it (a
    // plain key while an editable text field has the keyboard); true when it became a command.
    bool PreTranslateMessage(QEvent* message);
    void OnCommand(int commandId);
    // Lets the owners of a pop-up's items update them before it is shown.
    void OnInitMenuPopup(QMenu* menu);
    // Routes the state queries of a pop-up of the menu bar (once per pop-up).
    void WatchMenu(QMenu* menu);
    void UpdateLockIndicators();
    // Shows "Frame n" in the frame pane; every change of the player's frame calls it by name.
    Q_INVOKABLE void ShowFrameNumber(int frame);
    // The title shows the project's file name and, by a "*", whether it is modified; the edit
    // history tells the window through a ProjectStateEvent.
    void ShowProjectState(const QString& name, bool modified);
    QString GetFrameText() const;
    QMdiArea* GetMdiArea() const { return m_pMdiArea; }

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateSkeletonMenu();
    void CreateStatusBar();
    // The frame pane's width that shows `text` whole.
    int PaneWidthFor(const QString& text) const;
    QAction* AddPlatformItem(QWidget* menu, const char* text, int commandId);
    void SetMessageText(const QString& text);
    void OnPlatformCommand(int commandId);
    void OnMenuClosed();
    // The Window menu ends with one item per document window, the active one ticked.
    void ListChildWindows(QMenu* menu);
    void TileSubWindows(bool horizontally);
    void ArrangeIcons();

    QMdiArea* m_pMdiArea = nullptr;
    QLabel* m_pMessagePane = nullptr;
    QLabel* m_pFramePane = nullptr;
    QLabel* m_pIndicators[3] = {};
    int m_nIDLastMessage = 0;
};
