#include "ComposerFixture.h"
#include "campaigns/GoneProcess.h"

#include "spreadsheet/SpreadsheetImporter.h"

#include <unistd.h>

namespace tulipax::testing {
namespace {

QString chatOf(int row, CampaignKind kind = CampaignKind::Contacts) {
    return QStringLiteral("55119333%1@%2")
        .arg(row, 5, 10, QLatin1Char('0'))
        .arg(kind == CampaignKind::Contacts ? QStringLiteral("c.us") : QStringLiteral("g.us"));
}

// StillRunning: another program on this computer is still sending it. Stranded: this very
// process holds it as running, but its worker gave up when it could not write the stop.
enum class Fate { Killed, Stopped, Finished, StillRunning, Stranded };

ProcessStamp ownerOf(Fate fate) {
    switch (fate) {
    case Fate::StillRunning:
        return ProcessStamp::of(::getppid()).value();
    case Fate::Stranded:
        return ProcessStamp::current();
    default:
        return goneProcess;
    }
}

// The composer reads the journal on the window's connection; the campaigns are written here
// the way a worker writes them, on a connection of their own.
class JournalOfferTest : public ComposerFixture {
protected:
    // Five recipients, rows 1 to 3 sent; a killed or running campaign had only begun row 3.
    qint64 campaign(Fate fate, CampaignKind kind = CampaignKind::Contacts) {
        auto workerDb = Database::open(db->fileName());
        CampaignJournal worker{*workerDb, platform.clock, ownerOf(fate)};
        QList<JournalRecipient> recipients;
        for (int row = 1; row <= 5; ++row)
            recipients.append({row, chatOf(row, kind), QStringLiteral("Oi")});
        const qint64 id = worker.begin({kind, QStringLiteral("Oi")}, recipients);
        for (int row = 1; row <= 3; ++row) {
            platform.clock.advance(60'000);
            worker.markSending(id, row);
            if (row < 3 || fate == Fate::Stopped || fate == Fate::Finished)
                worker.markSent(id, row);
        }
        if (fate == Fate::Stopped)
            worker.finish(id, CampaignState::Stopped);
        if (fate == Fate::Finished)
            worker.finish(id, CampaignState::Finished);
        journal->markInterrupted();
        return id;
    }
};

TEST_F(JournalOfferTest, EachTabOffersItsLatestCampaign) {
    struct Case {
        const char* name;
        std::optional<Fate> fate;
        CampaignKind kind;
        // Empty when the contacts tab shows no banner.
        QString text;
        bool retomar;
    };
    const Case cases[] = {
        {"no campaign yet", std::nullopt, CampaignKind::Contacts, {}, false},
        {"killed", Fate::Killed, CampaignKind::Contacts,
         QStringLiteral("Campanha interrompida em 04/03/2026 09:03: 2 de 5 enviados"), true},
        {"stopped", Fate::Stopped, CampaignKind::Contacts,
         QStringLiteral("Campanha interrompida em 04/03/2026 09:03: 3 de 5 enviados"), true},
        {"finished", Fate::Finished, CampaignKind::Contacts,
         QStringLiteral("Última campanha concluída em 04/03/2026 09:03: 3 de 5 enviados"), false},
        {"still sending", Fate::StillRunning, CampaignKind::Contacts, {}, false},
        {"left running by this program while no tab sends it", Fate::Stranded,
         CampaignKind::Contacts,
         QStringLiteral("Campanha interrompida em 04/03/2026 09:03: 2 de 5 enviados"), true},
        {"a group campaign", Fate::Killed, CampaignKind::Groups, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("delete from tab_campanhadestinatario"));
        sql(QStringLiteral("delete from tab_campanha"));
        platform.clock.setNow(QDateTime{QDate{2026, 3, 4}, QTime{9, 0}});
        if (c.fate)
            campaign(*c.fate, c.kind);
        contacts->refreshJournalOffer();
        groups->refreshJournalOffer();
        EXPECT_EQ(contacts->journalBanner()->isVisibleTo(contacts.get()), !c.text.isEmpty());
        EXPECT_EQ(groups->journalBanner()->isVisibleTo(groups.get()),
                  c.kind == CampaignKind::Groups);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(contacts->journalText()->text(), c.text);
            EXPECT_EQ(contacts->retomar()->isVisibleTo(contacts.get()), c.retomar);
            EXPECT_TRUE(contacts->exportar()->isVisibleTo(contacts.get()));
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

// "Retomar" asks about the unconfirmed send and hands the starter a campaign that resumes
// with the answer; the next "Enviar" is an ordinary campaign again.
TEST_F(JournalOfferTest, RetomarAsksAboutUnconfirmedSendsAndResumes) {
    for (const bool resend : {true, false}) {
        SCOPED_TRACE(resend);
        const qint64 id = campaign(Fate::Killed);
        contacts->refreshJournalOffer();
        starter.calls.clear();
        platform.dialogs.clear();
        platform.dialogs.answerNextConfirm(resend);
        contacts->retomar()->click();

        EXPECT_EQ(shown(Kind::Confirm),
                  QStringList{QStringLiteral("Há 1 envio(s) não confirmado(s) (linha 3: "
                                             "5511933300003). Deseja reenviá-los?")});
        EXPECT_EQ(starter.calls, QStringList{QStringLiteral("contatos")});
        ASSERT_EQ(starter.started, contacts.get());
        const std::optional<ResumeRequest> request = contacts->campaignInput().resume;
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->campaign, id);
        EXPECT_EQ(request->resendUnconfirmed, resend);

        // The worker shows the journal's rows, then the campaign ends.
        contacts->showRecipients({{QStringLiteral("Numero"), QStringLiteral("Status")},
                                  {QStringLiteral("5511933300001"), QStringLiteral("Enviado")},
                                  {QStringLiteral("5511933300002"), QStringLiteral("Pendente")}});
        contacts->campaignStarted(1);
        EXPECT_FALSE(contacts->journalBanner()->isVisibleTo(contacts.get()));
        EXPECT_EQ(numbers(*contacts),
                  (QStringList{QStringLiteral("5511933300001"), QStringLiteral("5511933300002")}));
        EXPECT_EQ(contacts->grid()->text(1, 1), QStringLiteral("Enviado"));
        contacts->campaignEnded(CampaignEnd::Completed);
        EXPECT_FALSE(contacts->campaignInput().resume.has_value());
    }

    // A stopped campaign has nothing unconfirmed: no question.
    const qint64 stopped = campaign(Fate::Stopped);
    contacts->refreshJournalOffer();
    platform.dialogs.clear();
    contacts->retomar()->click();
    EXPECT_TRUE(shown(Kind::Confirm).isEmpty());
    EXPECT_EQ(contacts->campaignInput().resume->campaign, stopped);
    contacts->campaignEnded(CampaignEnd::Refused);

    contacts->enviar()->click();
    EXPECT_FALSE(contacts->campaignInput().resume.has_value());
}

// A worker that could not write its stop (the file was locked) leaves its campaign running
// for this process. While the tab still sends, it is not touched; once the tab is idle and the
// file answers, it is stopped on the window's connection and "Retomar" takes it up.
TEST_F(JournalOfferTest, ACampaignLeftRunningByAFailedWorkerIsResumedWithoutARestart) {
    campaign(Fate::Killed);
    contacts->refreshJournalOffer();
    contacts->retomar()->click();
    ASSERT_EQ(starter.started, contacts.get());
    const qint64 stranded = campaign(Fate::Stranded);

    contacts->refreshJournalOffer();
    EXPECT_FALSE(contacts->journalBanner()->isVisibleTo(contacts.get()));
    EXPECT_EQ(journal->summary(stranded).state, CampaignState::Running);

    contacts->campaignEnded(CampaignEnd::Aborted);
    EXPECT_EQ(journal->summary(stranded).state, CampaignState::Stopped);
    ASSERT_TRUE(contacts->retomar()->isVisibleTo(contacts.get()));
    starter.calls.clear();
    platform.dialogs.answerNextConfirm(false);
    contacts->retomar()->click();
    EXPECT_EQ(starter.calls, QStringList{QStringLiteral("contatos")});
    ASSERT_TRUE(contacts->campaignInput().resume.has_value());
    EXPECT_EQ(contacts->campaignInput().resume->campaign, stranded);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

TEST_F(JournalOfferTest, ExportarWritesTheJournalToAWorkbook) {
    campaign(Fate::Killed);
    contacts->refreshJournalOffer();
    const QString path = home.filePath(QStringLiteral("registro"));
    platform.dialogs.answerNextFileName(path);
    contacts->exportar()->click();

    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".xlsx")));
    EXPECT_EQ(shown(Kind::Information),
              QStringList{QStringLiteral("Planilha gravada em %1.xlsx.").arg(path)});
    const SpreadsheetGrid sheet = SpreadsheetImporter{}.importFile(path + QStringLiteral(".xlsx"));
    ASSERT_EQ(sheet.rowCount(), 6);
    const auto row = [&](int r) {
        return QStringList{sheet.cell(r, 0), sheet.cell(r, 1), sheet.cell(r, 2), sheet.cell(r, 3)};
    };
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("Número"), QStringLiteral("Situação"),
                                   QStringLiteral("Motivo"), QStringLiteral("Horário")}));
    EXPECT_EQ(row(2), (QStringList{chatOf(2), QStringLiteral("Enviado"), QString{},
                                   QStringLiteral("04/03/2026 09:02:00")}));
    EXPECT_EQ(row(3).mid(0, 2), (QStringList{chatOf(3), QStringLiteral("Não confirmado")}));
    EXPECT_EQ(row(5).mid(0, 2), (QStringList{chatOf(5), QStringLiteral("Pendente")}));

    // Cancelling the file choice writes nothing; nor does declining to replace the workbook
    // that the name typed becomes once ".xlsx" is added.
    platform.dialogs.clear();
    contacts->exportar()->click();
    platform.dialogs.answerNextFileName(path);
    platform.dialogs.answerNextConfirm(false);
    contacts->exportar()->click();
    EXPECT_EQ(shown(Kind::Confirm), QStringList{QStringLiteral("O arquivo %1.xlsx já existe. "
                                                               "Deseja substituí-lo?")
                                                    .arg(path)});
    EXPECT_TRUE(shown(Kind::Information).isEmpty());
}

TEST_F(JournalOfferTest, AnUnreadableJournalIsOneMessageAndNoBanner) {
    campaign(Fate::Killed);
    sql(QStringLiteral("drop table tab_campanha"));
    contacts->refreshJournalOffer();
    EXPECT_FALSE(contacts->journalBanner()->isVisibleTo(contacts.get()));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("ler o registro de campanhas: ")));
}

} // namespace
} // namespace tulipax::testing
