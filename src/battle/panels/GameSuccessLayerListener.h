#pragma once
// GameSuccessLayerListener: told which button of the success panel the
// player pressed. The battle layer listens.

namespace zavro {

class GameSuccessLayerListener {
public:
    virtual ~GameSuccessLayerListener() = default;
    virtual void onSuccessLayerSelectedGoHomeButton() = 0;
    virtual void onSuccessLayerSelectedRestartButton() = 0;
    virtual void onSuccessLayerSelectedNextLevelButton() = 0;
};

}  // namespace zavro
