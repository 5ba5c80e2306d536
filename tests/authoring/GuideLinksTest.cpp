// The author's guide as the authoring module ships it: every page is there as a resource and every
// link between pages, anchors included, leads somewhere.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "help/GuideWindow.h"

namespace {

QString PageText(const QString& name)
{
    QFile file(GuideWindow::kResourceFolder + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(GuideLinks, EveryInternalLinkReachesAPageAndAnchorOfTheGuide)
{
    const QStringList pages = QDir(GuideWindow::kResourceFolder).entryList({"*.html"}, QDir::Files);
    ASSERT_TRUE(pages.contains(GuideWindow::kContentsPage));
    // The pages the document windows name for F1.
    for (const char* page : {"timeline.html", "castlist.html", "views.html"}) EXPECT_TRUE(pages.contains(page)) << page;

    const QRegularExpression link(R"re(href="([^"]*)")re");
    int internal = 0;
    for (const QString& page : pages) {
        const QString html = PageText(page);
        for (auto match = link.globalMatch(html); match.hasNext();) {
            const QString target = match.next().captured(1);
            SCOPED_TRACE((page + " -> " + target).toStdString());
            if (target.startsWith("http://") || target.startsWith("https://")) continue;
            ++internal;
            const qsizetype hash = target.indexOf('#');
            const QString file = hash < 0 ? target : target.left(hash);
            const QString anchor = hash < 0 ? QString() : target.mid(hash + 1);
            const QString targetPage = file.isEmpty() ? page : file;
            ASSERT_TRUE(pages.contains(targetPage));
            if (!anchor.isEmpty()) {
                EXPECT_TRUE(PageText(targetPage).contains("name=\"" + anchor + "\""));
            }
        }
    }
    EXPECT_GT(internal, 20);
}

}  // namespace
