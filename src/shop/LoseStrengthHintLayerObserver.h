#pragma once
// LoseStrengthHintLayerObserver: the player's answer to the warning that
// restarting or leaving costs the play's strength. The observer removes the
// panel. Panels never own their observer.
#include "shop/LoseStrengthHintLayerType.h"

namespace zavro {

class LoseStrengthHintLayerObserver {
public:
    virtual ~LoseStrengthHintLayerObserver() = default;

    virtual void onLoseStrengthHintLayerCancelSelected() = 0;
    virtual void onLoseStrengthHintLayerConfirmSelected(LoseStrengthHintLayerType type) = 0;
};

}  // namespace zavro
