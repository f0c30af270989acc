#pragma once
// LaunchNoticeBox: the message box that tells the player what went wrong
// around the launch: a damaged settings store that was set aside (naming
// the kept file), progress that cannot be saved (and why), or game files
// that cannot be read (naming them). Each notice is shown once in a run, in
// that order; the game plays on either way.
#include <string>
#include <vector>

namespace zavro {

class MessageBoxLayer;

// Null when there is nothing the player has not been told yet.
MessageBoxLayer* createLaunchNoticeBox();

// The game files the launch found it cannot read, for the box to name.
void noteUnreadableGameFiles(std::vector<std::string> files);

}  // namespace zavro
