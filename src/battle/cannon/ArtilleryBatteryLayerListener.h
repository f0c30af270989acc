#pragma once
// ArtilleryBatteryLayerListener: told by the cannon when the player releases
// one of its two buttons. The battle layer is the one listener.

namespace zavro {

class ArtilleryBatteryLayerListener {
public:
    virtual ~ArtilleryBatteryLayerListener() = default;
    virtual void onAttack() = 0;
    virtual void onChangeDirection() = 0;
};

}  // namespace zavro
