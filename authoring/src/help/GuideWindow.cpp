/*
 * Builds the guide's window: a text browser below a row of Back, Forward and Contents buttons,
 * whose enabled state follows the browser's history through its signals. ShowPage loads a page
 * from the guide's resource folder and brings the window forward, and GetPage reads the current
 * page's file name back from the browser's source URL.
 */
#include "GuideWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

GuideWindow::GuideWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_browser(new QTextBrowser(this)),
      m_back(new QPushButton("&Back", this)),
      m_forward(new QPushButton("&Forward", this))
{
    setWindowTitle("Solvane Author's Guide");
    // Pages outside the guide (the licences' home pages) open in the desktop's own browser.
    m_browser->setOpenExternalLinks(true);
    auto* contents = new QPushButton("&Contents", this);
    // Both start disabled because the browser has no history yet; backwardAvailable and
    // forwardAvailable then keep them in step.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(contents, &QPushButton::clicked, this, [this] { ShowPage(kContentsPage); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);
    // Each page shown retitles the window, with the page's own HTML title in front of the guide's
    // name.
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(m_browser->documentTitle() + " - Solvane Author's Guide"); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(contents);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);
    resize(720, 640);
}

void GuideWindow::ShowPage(const QString& page)
{
    // "qrc" + ":/guide/" + "index.html" gives "qrc:/guide/index.html", the URL form of a resource
    // path; an "#anchor" in `page` becomes the URL's fragment.
    m_browser->setSource(QUrl(QStringLiteral("qrc") + kResourceFolder + page));
    show();
    raise();
    activateWindow();
}

QString GuideWindow::GetPage() const
{
    // The URL's path leaves out the scheme and the fragment, so "qrc:/guide/timeline.html#x" gives
    // "timeline.html".
    return QFileInfo(m_browser->source().path()).fileName();
}
