#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tulipax {

class TChatClass;
class TChatList;
class TContactClass;
class TRetornoAllContacts;

// Which conversations and contacts a listing keeps and what it shows of each, as pure
// functions over the engine's answers, so every rule can be checked without a widget.

// One row of a listing grid: the number (digits only) and the name.
struct ListingRow {
    QString phone;
    QString name;
    friend bool operator==(const ListingRow&, const ListingRow&) = default;
};

// The characters "0" to "9" of `id`, in order.
QString digitsOf(const QString& id);

// A chat is listed when its id holds fewer than 15 digits: that keeps personal numbers and
// leaves out group codes, which are longer.
bool listsChat(const QString& id);
// A contact is listed when its id is a person's ("@c.us") holding fewer than 15 digits, as
// a listed chat's, and it has a name: groups, broadcast lists, other id kinds the phone knows
// and unnamed numbers stay out. Counting the id's characters instead would drop every mobile
// number of 13 digits.
bool listsContact(const QString& id, const QString& name);

// The name a chat shows: the saved contact's name, else the page's title for it.
QString chatName(const TChatClass& chat);

// Rows in the order of the answer, at most `limit` of them.
QList<ListingRow> chatRows(const TChatList& chats, int limit);
QList<ListingRow> contactRows(const TRetornoAllContacts& contacts, int limit);

// The group id a group-list line stands for: the line up to and including its first "@",
// followed by "g.us" (a line without "@" gives "g.us").
QString groupIdOf(const QString& groupLine);

// The member ids of a group-members answer (a JSON array of texts, as the page sent it).
// Text that is not such an array gives no member and a log line.
QStringList groupMembers(const QString& resultText);

} // namespace tulipax
