#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tulipax {

class Database;

// One open request as the attendant sees it.
struct AttendanceRequest {
    QString codigo;
    QString nome;
    QString data;
    QString numeroTelefone;
};

// Reads and closes the requests of tab_solicitacaoAtendimentoChat, and reads the closing
// message and its buttons kept under the reserved entry "FINALIZAAT". Requests are never
// deleted: closing one only marks it attended, so the period report still counts it.
class AttendanceRequests final {
public:
    explicit AttendanceRequests(Database& db);

    QList<AttendanceRequest> openRequests();
    void close(const QString& codigo);
    // Empty when the entry is missing; the desk then refuses to finish.
    QString closingMessage();
    // The stored button literals, in row order.
    QStringList closingButtons();
    // The setting "Botoes" asks for menus as numbered text; the row is added when missing.
    bool numberedMenus();

private:
    Database& m_db;
};

} // namespace tulipax
