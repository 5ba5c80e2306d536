// GuideWindow: the author's guide, pages of HTML compiled into the authoring module as Qt
// resources under ":/guide/", read in a browser window of its own beside the main window.
#pragma once

#include <QString>
#include <QWidget>

class QPushButton;
class QTextBrowser;

class GuideWindow : public QWidget {
  public:
    // Where the pages are, and the page with the contents.
    static constexpr const char* kResourceFolder = ":/guide/";
    static constexpr const char* kContentsPage = "index.html";

    explicit GuideWindow(QWidget* parent);

    // Shows `page` (a file name of the guide, optionally with "#anchor") and brings the window
    // forward.
    void ShowPage(const QString& page);
    // The file name of the page on show ("timeline.html").
    QString GetPage() const;
    QTextBrowser* GetBrowser() const { return m_browser; }

  private:
    QTextBrowser* m_browser;
    QPushButton* m_back;
    QPushButton* m_forward;
};
