#pragma once
// FuzzyProgressLayer: the mask a screen shows while a request is under way:
// darker than a plain mask (an extra black layer of opacity 128), with the
// spinning "xiaoloading" armature in the middle of the window, and claiming
// every touch and the back key so the screen below waits too. It registers
// the spinner's file when it is made and unregisters it when it goes. Shown
// and hidden as a MaskLayer.
#include "widgets/MaskLayer.h"

namespace stage {
class Armature;
}

namespace zavro {

class FuzzyProgressLayer : public MaskLayer {
public:
    static constexpr const char* kLoadingArmatureFile = "armature/xiaoloading/xiaoloading.ExportJson";

    static FuzzyProgressLayer* create();
    ~FuzzyProgressLayer() override;

    bool init() override;
    bool onTouchBegan(stage::Touch&) override { return true; }
    bool onKeyPressed(const std::string& key) override { return key == "Back"; }

    stage::Armature* getLoadingArmature() const { return loading_; }

private:
    stage::Armature* loading_ = nullptr;  // a child
};

}  // namespace zavro
