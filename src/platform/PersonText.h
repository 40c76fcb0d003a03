#pragma once

#include <QString>

namespace tulipax {

// WhatsApp ids as a person reads them. The program keeps numbers as chat ids
// ("5511988887777@c.us"); windows meant for a person show them as a phone number.

// "5511988887777@c.us" or "5511988887777" → "+55 11 98888-7777"; a Brazilian fixed line
// "551133334444" → "+55 11 3333-4444"; another country's number keeps its digits after "+".
// A group id, or text that is no number, comes back unchanged.
QString phoneForPerson(const QString& chatIdOrNumber);

// An alert's text for a person: each person's chat id in it shown as phoneForPerson() does,
// blanks run together into one, and a question closed by its question mark alone ("?."
// becomes "?").
QString alertTextForPerson(const QString& text);

} // namespace tulipax
