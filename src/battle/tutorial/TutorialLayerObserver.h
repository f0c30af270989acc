#pragma once
// TutorialLayerObserver: told when the player closes a bullet or controls
// tutorial. The battle layer listens and removes the panel.

namespace zavro {

class TutorialLayerObserver {
public:
    virtual ~TutorialLayerObserver() = default;
    virtual void onTutorialLayerClosed() = 0;
};

}  // namespace zavro
