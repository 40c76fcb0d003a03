#pragma once

#include "platform/ActionRunner.h"
#include "sms/GsmModem.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace tulipax {

class Clock;
class Dialogs;

// The modem window ("Ativando Modem"): the user picks the serial port and activates the
// modem. It owns the modem driver that every SMS of the program goes through, which stays
// active until the program ends or another port is activated; not while a campaign runs.
class ModemDialog final : public QWidget {
    Q_OBJECT
public:
    // `clock` times the modem's commands. Nothing passed in is owned.
    ModemDialog(Clock& clock, Dialogs& dialogs, QWidget* parent = nullptr);
    ~ModemDialog() override;

    // The window's action boundary, which shows a failed activation.
    void setActionRunner(ActionRunner run);
    // Where the port search looks; the system's serial devices unless set.
    void setPortCandidates(QStringList candidates);

    GsmModem& modem() const { return *m_modem; }
    QComboBox* portBox() const { return m_ports; }
    QPushButton* ativar() const { return m_ativar; }
    QLabel* status() const { return m_status; }

signals:
    // The modem answered: the SMS page is to be shown, ready for a campaign.
    void activated();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void searchPorts();
    void ativarClicked();
    void activationEnded(const ModemOutcome& outcome);
    void showFailure(const QString& reason);

    Dialogs& m_dialogs;
    ActionRunner m_run;
    QStringList m_candidates;
    GsmModem* m_modem{};
    QComboBox* m_ports{};
    QPushButton* m_ativar{};
    QLabel* m_status{};
};

} // namespace tulipax
