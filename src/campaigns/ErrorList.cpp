/*
 * Guards every read and write of the shared entry list with one mutex; entries() hands back a copy
 * taken under the lock.
 */
#include "campaigns/ErrorList.h"

namespace tulipax {

void ErrorList::add(const QString& numerofone, const QString& tipoerro) {
    QMutexLocker lock{&m_mutex};
    m_entries.append({numerofone, tipoerro});
}

QList<ErrorList::Entry> ErrorList::entries() const {
    QMutexLocker lock{&m_mutex};
    return m_entries;
}

qsizetype ErrorList::size() const {
    QMutexLocker lock{&m_mutex};
    return m_entries.size();
}

} // namespace tulipax
