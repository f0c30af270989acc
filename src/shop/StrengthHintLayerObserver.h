#pragma once
// StrengthHintLayerObserver: told that the strength panel was closed or a
// refill was bought. The observer removes the panel on the first and adds
// the five points of strength on the second. Panels never own their
// observer.

namespace zavro {

class StrengthHintLayerObserver {
public:
    virtual ~StrengthHintLayerObserver() = default;

    virtual void onStrengthHintLayerClosed() = 0;
    virtual void onStrengthHintLayerPurchaseSelected() = 0;
};

}  // namespace zavro
