#pragma once
// StoreNoticeBox: the message box that tells the player what became of the
// settings store: a damaged file that was set aside (naming the kept file),
// or progress that cannot be saved, and why. Each notice is shown once in a
// run, the damaged file first; the game plays on either way.
namespace zavro {

class MessageBoxLayer;

// Null when there is nothing the player has not been told yet.
MessageBoxLayer* createStoreNoticeBox();

}  // namespace zavro
