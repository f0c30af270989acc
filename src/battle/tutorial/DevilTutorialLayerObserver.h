#pragma once
// DevilTutorialLayerObserver: told when the player closes the picture that
// introduces a new devil or block. The battle layer listens and removes the
// panel.

namespace zavro {

class DevilTutorialLayerObserver {
public:
    virtual ~DevilTutorialLayerObserver() = default;
    virtual void onDevilTutorialLayerClosed() = 0;
};

}  // namespace zavro
