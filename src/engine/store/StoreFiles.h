#pragma once
// Where the settings store lives on disk and what happens to a file that
// cannot serve as one.
//
// The default file is $ZAVRO_STORE when that is set; otherwise
// $XDG_DATA_HOME/zavro/settings.db, where an unset, empty or relative
// XDG_DATA_HOME means $HOME/.local/share (and an unset HOME the current
// directory). A file that is set aside is renamed to "<file>.damaged-<n>"
// with the smallest n not yet taken, so earlier ones are never overwritten;
// SQLite's companion files (-journal, -wal, -shm) go with it. A folder is
// never set aside.
#include <string>

namespace stage {

std::string defaultStoreFile();

// Creates the missing directories above `file`; why that failed, in words,
// or empty when they are there.
std::string makeParentDirectories(const std::string& file);

// Returns the new name, or empty when nothing was there or the rename failed.
std::string setAsideDamagedFile(const std::string& file);

// Whether anything (a file, a folder, a dangling link) is at `path`.
bool pathExists(const std::string& path);
// Whether a folder (or a link to one) is at `path`.
bool isFolder(const std::string& path);

// Whether new files may be made in the folder of `file`: the store's
// journal lives there, so without that no write can be committed.
bool folderTakesNewFiles(const std::string& file);

}  // namespace stage
