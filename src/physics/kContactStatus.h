#pragma once
// The controller's decision for a contact between its begin and its first
// pre-solve: disabled contacts let the bodies pass through each other,
// enabled ones are solved normally in the step in which they began.

namespace zavro {

enum kContactStatus : int {
    kContactDisabled = 1,
    kContactEnabled = 2,
};

}  // namespace zavro
