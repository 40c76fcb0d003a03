#pragma once

#include "data/DeskLease.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tulipax {

class Database;

// One open request as the attendant sees it.
struct AttendanceRequest {
    QString codigo;
    QString nome;
    QString data;
    QString numeroTelefone;
    // The computer of the desk that took it; empty while nobody has.
    QString estacao;
};

// Reads, takes and closes the requests of tab_solicitacaoAtendimentoChat, and reads the
// closing message and its buttons kept under the reserved entry "FINALIZAAT". Requests are
// never deleted: closing one only marks it attended, so the period report still counts it.
// Desks sharing one database take a request before acting on it, so two attendants never
// greet or close the same customer.
class AttendanceRequests final {
public:
    explicit AttendanceRequests(Database& db, DeskIdentity me = DeskIdentity::current());

    QList<AttendanceRequest> openRequests();
    // Takes the open request for this desk: one UPDATE that only changes it while nobody else
    // holds it. Nothing when this desk holds it now, else the message saying who does (or
    // that it is closed already); a refused claim changes nothing.
    std::optional<QString> claim(const QString& codigo);
    void close(const QString& codigo);
    // Empty when the entry is missing; the desk then refuses to finish.
    QString closingMessage();
    // The stored button literals, in row order.
    QStringList closingButtons();
    // The setting "Botoes" asks for menus as numbered text; the row is added when missing.
    bool numberedMenus();

private:
    Database& m_db;
    DeskIdentity m_me;
};

} // namespace tulipax
