#pragma once

#include <QList>
#include <QMutex>
#include <QString>

namespace tulipax {

// The failed recipients of every campaign of this program run, shared by the contact and
// the group worker (which may run at once) and never emptied.
class ErrorList final {
public:
    struct Entry {
        QString numerofone;
        QString tipoerro;
        bool operator==(const Entry&) const = default;
    };

    void add(const QString& numerofone, const QString& tipoerro);
    QList<Entry> entries() const;
    qsizetype size() const;

private:
    mutable QMutex m_mutex;
    QList<Entry> m_entries;
};

} // namespace tulipax
