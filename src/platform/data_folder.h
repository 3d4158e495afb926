// SPDX-License-Identifier: GPL-2.0-or-later
// The folder under the user's XDG data home that a program started from the
// desktop's menu keeps its files in, so that they never land in the home
// folder itself.
#pragma once

#include <string>

namespace platform {

// $XDG_DATA_HOME/`name` when `dataHome` is an absolute path (a relative or
// empty one is ignored, as the XDG rules say), else `home`/.local/share/`name`;
// empty when neither is known.
std::string DataFolderPath(const char* dataHome, const char* home, const std::string& name);
// DataFolderPath from the environment; the home folder comes from the user
// database when HOME is not set.
std::string DataFolderFromEnvironment(const std::string& name);
// The folder `name` under the XDG state home ($XDG_STATE_HOME when absolute,
// else ~/.local/state), for what a program keeps between runs that is no
// data of the player's (the last games recorded); empty when no home is known.
std::string StateFolderFromEnvironment(const std::string& name);
// Makes `folder` and its missing parents (mode 0700) and checks that it is a
// folder owned by this user; false with the reason otherwise.
bool MakeOwnFolder(const std::string& folder, std::string& error);
// Makes `folder` the current directory: it and its missing parents are
// created with mode 0700, and it is entered only when it is a folder owned by
// this user (a link to a folder of another user is refused). False, with the
// reason and the current directory unchanged, when that cannot be done.
bool EnterDataFolder(const std::string& folder, std::string& error);

}  // namespace platform
