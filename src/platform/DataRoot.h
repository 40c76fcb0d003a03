#pragma once

#include <QString>

namespace tulipax {

// The folder that holds the program's data: $TULIPAX_HOME, or ~/Tulipax when unset.
// The file names below it are the ones the program has always used.
namespace DataRoot {

QString path();
// An absolute path below the data root, e.g. file("BDLOCAL/BD.mdb").
QString file(const QString& relative);

inline QString databaseFile() {
    return file(QStringLiteral("BDLOCAL/BD.mdb"));
}
inline QString scriptFile() {
    return file(QStringLiteral("js.abr"));
}
inline QString iniFile() {
    return file(QStringLiteral("ConfVOdezir.ini"));
}
inline QString soundFile() {
    return file(QStringLiteral("MSN.mp3"));
}
inline QString attachmentsFolder() {
    return file(QStringLiteral("VOdezirAnexos"));
}
inline QString logFolder() {
    return file(QStringLiteral("LogVodezir"));
}

} // namespace DataRoot
} // namespace tulipax
