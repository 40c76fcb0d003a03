#pragma once

#include <QString>

namespace tulipax {

// The engine operations the contacts page issues, named as the engine declares them. The
// main window's engine boundary implements them; tests pass a recording double. The
// answers come back later as the boundary's events, never as return values.
class ContactsEngine {
public:
    virtual ~ContactsEngine() = default;

    // The engine's connection check: with `raise` a missing session is reported through
    // the engine's error event ("Não Conectado ao Servidor de serviço").
    virtual bool Auth(bool raise) = 0;
    virtual void GetAllChats() = 0;
    virtual void GetAllContacts() = 0;
    virtual void GetAllGroups() = 0;
    // Answered twice: the members, then the administrators of the group.
    virtual void listGroupContacts(const QString& PIDGroup) = 0;
};

} // namespace tulipax
