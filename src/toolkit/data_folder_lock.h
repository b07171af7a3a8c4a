// One program per data folder. A lock file in the folder admits one program;
// a lock left by a program that died is taken over. A later start on the same
// folder hands its request to the program that holds it, through a local
// socket named after the folder, and that program brings its main window to
// the front. Programs on different folders run side by side.
#pragma once

#include <functional>
#include <string>

namespace soravel {

// Takes the folder's lock for this program's life; false when another
// program that lives holds it. A folder where no lock can be made at all is
// left unlocked. Needs no toolkit.
bool lockDataFolder(const std::string& folder);
// Hands a later start's request to the program holding the folder, waiting a
// few seconds for one that is still starting; false when none took it.
bool passRequestToFolderOwner(const std::string& folder);
// Once the toolkit runs, in the program holding the folder: `request` runs on
// the GUI thread for each later start's request.
void listenForLaterStarts(const std::string& folder, std::function<void()> request);

}  // namespace soravel
