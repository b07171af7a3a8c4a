// The help page as the program carries it: every link inside it leads to an
// anchor of the page, a link out goes to the desktop and nothing else is
// followed, and its letters follow the zoom there and back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QTextBlock>

#include "toolkit/driver_support.h"
#include "toolkit/widgets.h"

namespace soravel {
namespace {

int firstLetterPixels(const QTextDocument& page) {
    return page.begin().begin().fragment().charFormat().intProperty(QTextFormat::FontPixelSize);
}

TEST(PageView, HelpLinksLeadInsideAndLettersFollowTheZoom) {
    driver::startToolkit();
    PageView page(nullptr);
    page.resize(640, 560);
    page.setSource(QUrl("qrc:/soravel/help.html"));
    page.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(page.toPlainText().contains("使用帮助"));

    QStringList links, anchors;
    for (QTextBlock block = page.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && format.anchorHref().startsWith('#')) links << format.anchorHref().mid(1);
            anchors << format.anchorNames();
        }
    }
    ASSERT_FALSE(links.isEmpty());
    for (const QString& link : links) EXPECT_TRUE(anchors.contains(link)) << link.toStdString();

    QUrl outside;
    page.onOutsideLink = [&](const QUrl& url) { outside = url; };
    emit page.anchorClicked(QUrl("#" + links.last()));
    QCoreApplication::processEvents();
    EXPECT_EQ(page.source().fragment(), links.last());
    EXPECT_GT(page.verticalScrollBar()->value(), 0);
    emit page.anchorClicked(QUrl("file:///etc/passwd"));
    EXPECT_TRUE(outside.isEmpty());
    EXPECT_EQ(page.source().fragment(), links.last());
    emit page.anchorClicked(QUrl("https://soravel.example.com/"));
    EXPECT_EQ(outside, QUrl("https://soravel.example.com/"));

    const int pixels = firstLetterPixels(*page.document());
    page.setZoom(200);
    EXPECT_EQ(firstLetterPixels(*page.document()), 2 * pixels);
    page.setZoom(100);
    EXPECT_EQ(firstLetterPixels(*page.document()), pixels);
}

}  // namespace
}  // namespace soravel
