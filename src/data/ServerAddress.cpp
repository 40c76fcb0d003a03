/*
 * Turns "key=value" items into a ServerAddress, checking each key and value as it reads them and
 * stopping at the first bad item with a message through refuse. Keys not given keep the struct's
 * defaults, except host, which is cleared first so it must be given. describe formats the result
 * for messages.
 */
#include "data/ServerAddress.h"

namespace tulipax {
namespace {

const QStringList& tlsModes() {
    static const QStringList modes{QStringLiteral("disable"),   QStringLiteral("allow"),
                                   QStringLiteral("prefer"),    QStringLiteral("require"),
                                   QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return modes;
}

std::optional<ServerAddress> refuse(QString* error, const QString& why) {
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

std::optional<ServerAddress> ServerAddress::parse(const QStringList& items, QString* error) {
    ServerAddress a;
    a.host.clear();
    for (const QString& item : items) {
        // With no '=' indexOf gives -1, so key and value are the whole item; with '=' first the
        // key is empty. Both are refused below by eq <= 0.
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const QString key = item.left(eq).trimmed().toLower();
        const QString value = item.mid(eq + 1).trimmed();
        if (eq <= 0)
            return refuse(error,
                          QStringLiteral("Item inválido: \"%1\" (use chave=valor).").arg(item));
        // Keys ignore case and values are trimmed but keep their case; a repeated key overrides
        // the earlier one.
        if (key == QLatin1String("host")) {
            a.host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            // "port=" gives an empty value, toInt fails and the item is refused, as are 0 and
            // numbers above 65535.
            a.port = value.toInt(&ok);
            if (!ok || a.port <= 0 || a.port > 65535)
                return refuse(error, QStringLiteral("Porta inválida: \"%1\".").arg(value));
        } else if (key == QLatin1String("dbname")) {
            a.database = value;
        } else if (key == QLatin1String("user")) {
            a.user = value;
        } else if (key == QLatin1String("sslmode")) {
            // The mode is compared with case: "Require" is refused.
            if (!tlsModes().contains(value))
                return refuse(error, QStringLiteral("Modo TLS inválido: \"%1\" (use %2).")
                                         .arg(value, tlsModes().join(QStringLiteral(", "))));
            a.tlsMode = value;
        } else {
            return refuse(error, QStringLiteral("Item desconhecido: \"%1\" (use host, port, "
                                                "dbname, user ou sslmode).")
                                     .arg(key));
        }
    }
    if (a.host.isEmpty() || a.database.isEmpty())
        return refuse(error, QStringLiteral("Informe ao menos host=… e dbname=…."));
    return a;
}

QString ServerAddress::describe() const {
    // The first arg fills %1 and %2, the second %3: database "loja", host "srv" and port 5432 give
    // "loja em srv:5432".
    return QStringLiteral("%1 em %2:%3").arg(database, host).arg(port);
}

} // namespace tulipax
