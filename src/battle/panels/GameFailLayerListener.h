#pragma once
// GameFailLayerListener: told what the player chose on the failure panel.
// A purchase is reported once the continue is paid for and the game
// manager's retry count is raised. The battle layer listens.

namespace zavro {

class GameFailLayerListener {
public:
    virtual ~GameFailLayerListener() = default;
    virtual void onFailLayerLeaveSelected() = 0;
    virtual void onFailLayerPurchaseSelected() = 0;
    virtual void onFailLayerRestartSelected() = 0;
};

}  // namespace zavro
