#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace tulipax {

class Database;
class Dialogs;

// Opens the program's database for the whole run. When it cannot be opened the user is
// told why (the message names the file and how to create it) and nothing is returned; the
// file is never created here. A file with damaged pages is copied aside before anything
// writes to it, and the user is told where the copy is; when no copy can be made the file
// is left untouched and nothing is returned. A reserved chatbot reply missing from the file
// is added with its starting text.
//
// Which database is opened is the data root's database setting (DatabaseSetting): the local
// file, or a database on a PostgreSQL server. When the setting cannot be read or the server
// cannot be reached, the user is told why in one question that offers the setting's dialog,
// so a desk whose server is gone is never stuck: `editSetting` shows that dialog and returns
// true when a new setting was saved, which is then tried; without it, or when the user
// declines, nothing is returned.
using DatabaseSettingEditor = std::function<bool()>;
std::unique_ptr<Database> openStartupDatabase(Dialogs& dialogs,
                                              const DatabaseSettingEditor& editSetting = {});

} // namespace tulipax
