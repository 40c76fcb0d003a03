/*
 * Resolves the data root on every call and joins relative names below it.
 */
#include "platform/DataRoot.h"

#include <QDir>

namespace tulipax::DataRoot {

QString path() {
    const QString fromEnvironment = qEnvironmentVariable("TULIPAX_HOME");
    // Empty counts as unset; a relative value resolves against the working directory.
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(QDir{fromEnvironment}.absolutePath());
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/Tulipax"));
}

QString file(const QString& relative) {
    return QDir{path()}.filePath(relative);
}

} // namespace tulipax::DataRoot
