#pragma once

#include "app/MainWindowEngine.h"

#include <QStringList>

namespace tulipax::testing {

// Records every call the window makes, one line each, and answers from its fields.
class FakeEngine final : public MainWindowEngine {
public:
    bool TestConnect() override {
        calls << QStringLiteral("TestConnect");
        return connected;
    }
    bool Auth(bool raise) override {
        calls << QStringLiteral("Auth %1").arg(raise);
        return connected;
    }
    void GetBatteryStatus() override { calls << QStringLiteral("GetBatteryStatus"); }
    void SendTextMessageEx(const QString& chatId, const QString& text, const QString& options,
                           const QString& seuId) override {
        sent << QStringList{chatId, text, options, seuId}.join(QLatin1Char('|'));
    }
    void ShutDown(bool warning) override { calls << QStringLiteral("ShutDown %1").arg(warning); }
    void Logout() override { calls << QStringLiteral("Logout"); }
    void Disconnect() override { calls << QStringLiteral("Disconnect"); }
    void useHttpQrCode() override { calls << QStringLiteral("useHttpQrCode"); }
    void FormQrCodeStart(bool viewForm) override {
        calls << QStringLiteral("FormQrCodeStart %1").arg(viewForm);
    }
    bool FormQrCodeShowing() const override { return qrShowing; }
    void setFormQrCodeShowing(bool showing) override {
        calls << QStringLiteral("setFormQrCodeShowing %1").arg(showing);
        qrShowing = showing;
    }
    void StartQrCodeHttp(bool viewForm) override {
        calls << QStringLiteral("StartQrCodeHttp %1").arg(viewForm);
    }
    QString MyNumber() const override { return myNumber; }
    void RebootWPP() override { calls << QStringLiteral("RebootWPP"); }

    // Calls other than the poll's connection test, which runs every few seconds.
    QStringList actions() const {
        QStringList result = calls;
        result.removeAll(QStringLiteral("TestConnect"));
        return result;
    }

    bool connected{};
    bool qrShowing{};
    QString myNumber{QStringLiteral("5511987654321")};
    QStringList calls;
    QStringList sent;
};

} // namespace tulipax::testing
