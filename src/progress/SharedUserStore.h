#pragma once
// The user data store that the services and the host callbacks work on.
// Its owner is the game manager: the game core installs it as the source
// when the program holds one, and the first call then creates the game
// manager, as at launch. A program without a game core (a tool that only
// needs the account) gets a store of its own, made on the first call.
// Main thread only.
namespace zavro {

class UserDefaultsDataManager;

using UserStoreSource = UserDefaultsDataManager* (*)();

void setUserStoreSource(UserStoreSource source);
UserDefaultsDataManager& sharedUserStore();

}  // namespace zavro
