#include "platform/widgets/SystemDesktop.h"

#include <QStringList>
#include <QUrl>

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

} // namespace
} // namespace tulipax
