#pragma once
// Support for fuzz targets that go through the player's account: a store in
// memory, so no run touches a disk, and an account that every run starts
// afresh from the same bag, so a crash replays from its input alone.
#include "services/AccountManager.h"

namespace zavro::fuzz {

// The bag every fresh account loads: some of each bag item and gems enough
// for any local price of the shipped catalogue.
inline constexpr char kStartingBag[] = "10001=3&10003=3&10005=3&10007=5000&";

// Drops any account, opens an empty store in memory, stores kStartingBag
// there and logs the guest in again.
AccountManager* freshAccount();

}  // namespace zavro::fuzz
