/*
 * Checks the reports page's three entries: their captions, that the period and ratings buttons run
 * the dialogs the page keeps, and that the newsletter entry only shows a message.
 */
#include "ReportFixture.h"

#include "reports/widgets/ReportsPage.h"

#include <QLabel>
#include <QPushButton>

namespace tulipax::testing {
namespace {

using Kind = ScriptedDialogs::Kind;

class ReportsPageTest : public ReportFixture {};

TEST_F(ReportsPageTest, ThreeEntriesEachWithItsAction) {
    ReportsPage page{*db, platform.services(), guard.runner()};
    QList<QDialog*> opened;
    // Records each dialog the page would run instead of running it modally.
    page.setDialogRunner([&](QDialog& dialog) { opened.append(&dialog); });
    page.show();
    EXPECT_EQ(page.heading(), QStringLiteral("Relatórios"));
    QStringList captions;
    // Only labels in the page's own window count, minus the heading; the ratings caption keeps its
    // trailing space.
    for (const QLabel* label : page.findChildren<QLabel*>())
        if (label->window() == &page && label->objectName() != QStringLiteral("pageHeading"))
            captions.append(label->text());
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Atendimentos por Período"), QStringLiteral("Newsletter"),
                           QStringLiteral("Notas atendimento ")}));

    page.periodButton()->click();
    page.newsletterButton()->click();
    page.ratingsButton()->click();
    // The newsletter click opens no dialog and adds the single message box.
    EXPECT_EQ(opened, (QList<QDialog*>{page.periodDialog(), page.ratingsDialog()}));
    EXPECT_EQ(platform.dialogs.texts(Kind::Message),
              QStringList{QStringLiteral("Recurso em desenvolvimento")});
    EXPECT_EQ(platform.dialogs.shown().size(), 1);
    // The dialogs are made once and come back as they were left.
    page.periodButton()->click();
    // A second click runs the same dialog object again.
    EXPECT_EQ(opened.last(), page.periodDialog());
}

} // namespace
} // namespace tulipax::testing
