#pragma once

#include "data/Database.h"
#include "data/DatabaseInstaller.h"
#include "platform/testing/TestPlatform.h"
#include "reports/ReportData.h"
#include "reports/widgets/ReportDialog.h"
#include "support/InstalledDatabase.h"
#include "widgets/UserActionGuard.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tulipax::testing {

// An installed database without requests or ratings in a temporary data root, virtual time
// on 04/03/2026 at 09:00, scripted dialogs and the window's action boundary over them.
class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        db = installDatabase(home);
        ASSERT_TRUE(db);
        data = std::make_unique<ReportData>(*db);
        sql(QStringLiteral("delete from tab_solicitacaoAtendimentoChat"));
        sql(QStringLiteral("delete from tab_avaliacaoChatbot"));
        ASSERT_TRUE(QDir{home.path()}.mkpath(QStringLiteral("export")));
    }

    void sql(const QString& statement, const SqlParams& params = {}) {
        db->execute(statement, params);
    }
    // A request as the chatbot stores it: chat id and "dd/mm/yyyy hh:nn".
    void request(const QString& name, const QString& chatId, const QString& when) {
        sql(QStringLiteral("insert into tab_solicitacaoAtendimentoChat "
                           "(Nome, Data, NumeroTelefone, StatusAtendimento) "
                           "values (:SNome, :SData, :SNum, false)"),
            {{QStringLiteral("SNome"), name},
             {QStringLiteral("SData"), when},
             {QStringLiteral("SNum"), chatId}});
    }
    void rating(const QString& name, const QString& chatId, const QString& when,
                const QString& grade) {
        sql(QStringLiteral("insert into tab_avaliacaoChatbot (NumFone, NomeCliente, DataNota, "
                           "Nota) values (:SNum, :SNome, :dDataNota, :sNota)"),
            {{QStringLiteral("SNum"), chatId},
             {QStringLiteral("SNome"), name},
             {QStringLiteral("dDataNota"), when},
             {QStringLiteral("sNota"), grade}});
    }
    QString exportFolder() const { return home.filePath(QStringLiteral("export")); }
    ReportServices services() {
        return {*data,          platform.dialogs, platform.desktop,
                platform.clock, guard.runner(),   exportFolder()};
    }
    QStringList shown(ScriptedDialogs::Kind kind) const { return platform.dialogs.texts(kind); }

    QTemporaryDir home;
    std::unique_ptr<Database> db;
    std::unique_ptr<ReportData> data;
    TestPlatform platform;
    UserActionGuard guard{platform.dialogs};
};

// The number of pages a PDF file declares in its page tree, or -1 when it is no PDF.
inline int pdfPageCount(const QString& path) {
    QFile file{path};
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    const QRegularExpressionMatch count =
        QRegularExpression{QStringLiteral("/Count (\\d+)")}.match(QString::fromLatin1(bytes));
    return bytes.startsWith("%PDF-") && count.hasMatch() ? count.captured(1).toInt() : -1;
}

} // namespace tulipax::testing
