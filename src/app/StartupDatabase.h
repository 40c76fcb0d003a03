#pragma once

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
std::unique_ptr<Database> openStartupDatabase(Dialogs& dialogs);

} // namespace tulipax
