#pragma once
// CheckinLayerListener: told when the check-in panel is closed (the
// listener removes it) and when it is destroyed. The get-button operation
// belongs to the interface but the panel does not call it. Not owned.
namespace zavro {

class CheckinLayerListener {
public:
    virtual ~CheckinLayerListener() = default;
    virtual void onCheckinLayerClosed() = 0;
    virtual void onCheckinLayerDealloced() = 0;
    virtual void onCheckinLayerSelectedGetButton() = 0;
};

}  // namespace zavro
