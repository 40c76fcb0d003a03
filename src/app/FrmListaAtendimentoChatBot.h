#pragma once

#include <QWidget>

class QTableWidget;

namespace tulipax {

class Database;

// The list of open attendance requests, opened from the navigation and from a click on a
// new-request alert. Each opening reloads the requests still open.
class FrmListaAtendimentoChatBot final : public QWidget {
    Q_OBJECT
public:
    explicit FrmListaAtendimentoChatBot(Database& db, QWidget* parent = nullptr);

    void reopenOpenRequests();
    int requestCount() const;

private:
    Database& m_db;
    QTableWidget* m_grid{};
};

} // namespace tulipax
