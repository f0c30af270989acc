#pragma once
// EndingAnimationLayerObserver: told when a world's ending animation has
// played to its end. The battle layer observes and then leaves for the
// world map.

namespace zavro {

class EndingAnimationLayerObserver {
public:
    virtual ~EndingAnimationLayerObserver() = default;
    virtual void onEndingAnimationLayerClosed() = 0;
};

}  // namespace zavro
