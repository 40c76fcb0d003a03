/*
 * Filters the engine's chat and contact answers into listing rows, and derives group ids and
 * member lists from the group answers. rowsOf walks an answer's result list once. It skips null
 * entries and those its keep predicate rejects, and builds each row with its row function;
 * chatRows and contactRows only supply the two lambdas. digitsOf underlies both the keep rules and
 * the phone column, so a listed number is shown as digits only.
 */
#include "contacts/ContactListing.h"

#include "engine/protocol/ResponseModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QVariant>

namespace tulipax {

namespace {

constexpr int kChatDigitsLimit = 15;
const QString kPersonServer = QStringLiteral("@c.us");

// The limit counts kept rows, not scanned items. With limit 2 and items [null, group, a, b, c],
// the loop skips the null and the group, appends a and b, then stops before c. A limit of zero or
// less gives no rows.
template <class Item, class Keep, class Row>
QList<ListingRow> rowsOf(const ObjectList<Item>& items, int limit, Keep keep, Row row) {
    QList<ListingRow> rows;
    for (const auto& item : items) {
        if (rows.size() >= limit)
            break;
        if (item && keep(*item))
            rows.append(row(*item));
    }
    return rows;
}

} // namespace

QString digitsOf(const QString& id) {
    QString digits;
    for (const QChar c : id)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

bool listsChat(const QString& id) {
    return digitsOf(id).size() < kChatDigitsLimit;
}

bool listsContact(const QString& id, const QString& name) {
    // The name is trimmed only for the test, so a name of blanks fails, while the row keeps the
    // untrimmed name.
    return id.endsWith(kPersonServer) && listsChat(id) && !name.trimmed().isEmpty();
}

QString chatName(const TChatClass& chat) {
    // A contact with an empty name falls back to the title, as a chat without a contact does.
    if (chat.Contact && !chat.Contact->Name.isEmpty())
        return chat.Contact->Name;
    return chat.formattedTitle;
}

QList<ListingRow> chatRows(const TChatList& chats, int limit) {
    return rowsOf(
        chats.Result, limit, [](const TChatClass& chat) { return listsChat(chat.Id); },
        [](const TChatClass& chat) {
            return ListingRow{digitsOf(chat.Id), chatName(chat)};
        });
}

QList<ListingRow> contactRows(const TRetornoAllContacts& contacts, int limit) {
    return rowsOf(
        contacts.Result, limit,
        [](const TContactClass& contact) { return listsContact(contact.Id, contact.Name); },
        [](const TContactClass& contact) {
            return ListingRow{digitsOf(contact.Id), contact.Name};
        });
}

QString groupIdOf(const QString& groupLine) {
    const qsizetype at = groupLine.indexOf(u'@');
    return groupLine.left(at + 1) + QStringLiteral("g.us");
}

QStringList groupMembers(const QString& resultText) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(resultText.toUtf8(), &error);
    // A parse failure gives a null document, which is not an array; valid JSON that is not an
    // array also lands here. The logged answer is cut to 200 characters.
    if (!document.isArray()) {
        qWarning("Lista de participantes ilegível (%s): %s", qUtf8Printable(error.errorString()),
                 qUtf8Printable(resultText.left(200)));
        return {};
    }
    QStringList members;
    for (const QJsonValue& member : document.array())
        members.append(member.toVariant().toString());
    return members;
}

} // namespace tulipax
