#pragma once
// Forgets everything a test of the game's screens leaves behind in the
// process: the scenes and their running actions, the host, the account,
// the game manager with its masks, the armatures, the event listener, the
// string table, the sound engine, the clock, the store and the asset root.
// For the TearDown of fixtures that run the game headless.
namespace zavro::test {

void resetGame();

}  // namespace zavro::test
