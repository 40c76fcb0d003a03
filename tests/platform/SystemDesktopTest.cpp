#include "platform/widgets/SystemDesktop.h"

#include "platform/widgets/DesktopAlert.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <string>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// Tests run on the offscreen window system, which has no desktop services of its own: what
// the user asks to open must still reach the desktop's opener, a file by its path (names
// with blanks, as the exported workbooks have) and an address as written.
TEST(SystemDesktopTest, WithoutDesktopServicesTheOpenerTakesFilesAndAddresses) {
    struct Case {
        QUrl url;
        bool starts;
        std::string target;
    };
    const Case cases[] = {
        {QUrl::fromLocalFile(QStringLiteral("/tmp/Planilhas/Grupos 2026-12-13 10-00-00.xlsx")),
         true, "/tmp/Planilhas/Grupos 2026-12-13 10-00-00.xlsx"},
        {QUrl{QStringLiteral("https://example.org/manual?p=1")}, true,
         "https://example.org/manual?p=1"},
        {QUrl::fromLocalFile(QStringLiteral("/tmp/Telefones.xlsx")), false, "/tmp/Telefones.xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        QStringList asked;
        SystemDesktop desktop{nullptr, [&](const QString& target) {
                                  asked << target;
                                  return c.starts;
                              }};
        EXPECT_EQ(desktop.openUrl(c.url), c.starts);
        EXPECT_EQ(asked.join(u'|').toStdString(), c.target);
    }
}

// The attendance alert as the user sees it: the number as a phone number, a question that
// ends in its question mark, and a click on any part of it, the caption too, opens the list.
TEST(SystemDesktopTest, AnAlertShowsTheNumberForAPersonAndAnyClickOnItActs) {
    for (const char* part : {"DesktopAlertCaption", "DesktopAlertText"}) {
        SCOPED_TRACE(part);
        SystemDesktop desktop;
        int clicks = 0;
        desktop.showAlert(QStringLiteral("Solicitação de atendimento"),
                          QStringLiteral("Ana / 5511988887777@c.us.  Deseja abrir agora?."),
                          [&clicks] { ++clicks; });
        DesktopAlert* alert = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<DesktopAlert*>(window); found && found->isVisible())
                alert = found;
        ASSERT_NE(alert, nullptr);
        const auto* text = alert->findChild<QLabel*>(QStringLiteral("DesktopAlertText"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), QStringLiteral("Ana / +55 11 98888-7777. Deseja abrir agora?"));
        auto* clicked = alert->findChild<QLabel*>(QString::fromLatin1(part));
        ASSERT_NE(clicked, nullptr);
        // Through the window, as the window system delivers a real click.
        ASSERT_NE(alert->windowHandle(), nullptr);
        QTest::mouseClick(alert->windowHandle(), Qt::LeftButton, {}, clicked->geometry().center());
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(alert->isVisible());
    }
}

} // namespace
} // namespace tulipax
