#pragma once

#include "attendance/AttendanceDesk.h"
#include "attendance/AttendanceRequests.h"
#include "attendance/AttendanceWatch.h"
#include "platform/ActionRunner.h"

#include <QList>
#include <QWidget>

#include <functional>

class QPushButton;
class QTableWidget;

namespace tulipax {

class AttendanceEngine;
class Clock;
class Database;
class Dialogs;
class NumberedReplies;

// "Solicitações de atendimento": the open attendance requests, in which the attendant greets
// a customer and closes the request in one of four ways. Shown non-modally; the list is
// reloaded each time the main window opens it, after each action, on "Atualizar" and, on a
// shared database, whenever another desk changes a request. Every action first takes the
// request for this desk; one another desk holds is refused with its name, nothing sent.
class AttendanceRequestsWindow final : public QWidget {
    Q_OBJECT
public:
    // `engine` may be null (no WhatsApp session in this run). Nothing passed in is owned; all
    // of it must outlive the dialog.
    // `me` names this desk to the others sharing the database.
    AttendanceRequestsWindow(Database& db, AttendanceEngine* engine, Clock& clock, Dialogs& dialogs,
                             ActionRunner run, QWidget* parent = nullptr,
                             const DeskIdentity& me = DeskIdentity::current());

    void reopenOpenRequests();
    // Reloads the list whenever `watch` hears of a change; the watch must outlive the dialog.
    void follow(AttendanceWatch& watch);
    // The chatbot's memory of numbered menus, where a closing sent as numbered text goes.
    void setNumberedReplies(NumberedReplies* replies) { m_desk.setNumberedReplies(replies); }
    int requestCount() const;
    QTableWidget* requestsGrid() const { return m_grid; }
    // The button with this caption ("Abrir", "Finalizar", ...).
    QPushButton* button(const QString& caption) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Action;
    static const QList<Action>& actions();

    void buildLayout();
    QWidget* buildButtons();
    void setupGrid();
    void fillGrid(const QList<AttendanceRequest>& requests);
    void perform(const Action& action);
    bool refused(const Action& action);
    AttendanceRequest currentRequest() const;
    void setActionsEnabled(bool enabled);

    AttendanceRequests m_requests;
    AttendanceDesk m_desk;
    Dialogs& m_dialogs;
    ActionRunner m_run;
    QTableWidget* m_grid{};
    QList<QPushButton*> m_buttons;
    // An action is under way (the pause before the rating list keeps events flowing): a
    // second one must not start on top of it.
    bool m_busy{};
};

} // namespace tulipax
