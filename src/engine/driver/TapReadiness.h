#pragma once
// TapReadiness: whether a tap queued now at a node's centre (see
// NodeLookup) reaches the node and is answered as a player's would be. It
// is, once all of these hold:
//   - touches are dispatched (no scene transition runs) and the node is in
//     the running scene, which has entered;
//   - the node and every node above it are visible, and it is touchable;
//   - nothing is bringing it in: no action that ends by itself (a
//     repeat-forever one never does) runs on it or on a node above it, and
//     no layout action played once plays on a widget tree that holds it;
//   - a widget inside a touch group is the one its group hands a touch at
//     its centre to: no other widget lies over it there, and it is not
//     scaled to nothing.
// Handlers outside the node's own touch group (a mask laid over it) are
// the game's to order and are not judged.
namespace stage {

class Node;

bool isReadyForTap(Node& node);

}  // namespace stage
