#pragma once
// HelpLayer: the help pages, ten animated boards side by side in a
// horizontal scroll view over a half-transparent mask. The back and next
// buttons and a swipe move one page at a time (a swipe goes on when it
// was dragged more than half a page, else it snaps back); the back button
// hides on the first page and the next button on the last. The close
// button closes the pages (through the observer when there is one). It
// claims every touch while visible.
#include <array>

#include "engine/base/Geometry.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"
#include "engine/ui/scroll/ScrollViewDelegate.h"
#include "widgets/HelpLayerObserver.h"

namespace stage {
class MenuItemImage;
class ScrollView;
}  // namespace stage

namespace zavro {

struct HelpPage {
    const char* armature;
    const char* file;
};

class HelpLayer : public stage::ColorLayer, public stage::TouchHandler, public stage::ScrollViewDelegate {
public:
    static constexpr int kPages = 10;
    static constexpr float kPageWidth = 640;
    static constexpr float kPageTime = 0.5f;
    static const std::array<HelpPage, kPages> kHelpPages;

    static HelpLayer* create();
    // Removes the layer from its parent; null is ignored.
    static void destroy(HelpLayer* layer);
    ~HelpLayer() override;
    bool init() override;

    void registerObserver(HelpLayerObserver* observer) { observer_ = observer; }
    void unregisterObserver() { observer_ = nullptr; }
    void hide() { removeFromParent(); }
    void switchToNextPage();
    void switchToPreviousPage();
    // True while the pages stand between two page boundaries.
    bool isScrolling() const;

    void scrollViewDidScroll(stage::ScrollView* view) override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch& touch) override;
    void onTouchEnded(stage::Touch& touch) override;

    int getPage() const { return page_; }
    stage::ScrollView* getScrollView() const { return scrollView_; }
    stage::MenuItemImage* getBackButton() const { return backButton_; }
    stage::MenuItemImage* getNextButton() const { return nextButton_; }
    stage::MenuItemImage* getCloseButton() const { return closeButton_; }

private:
    void onBack();
    void onNext();
    void onClose();
    void updateButtons();
    void snapToPage();

    HelpLayerObserver* observer_ = nullptr;
    stage::ScrollView* scrollView_ = nullptr;  // a child
    stage::MenuItemImage* backButton_ = nullptr;
    stage::MenuItemImage* nextButton_ = nullptr;
    stage::MenuItemImage* closeButton_ = nullptr;
    int page_ = 0;
    bool forward_ = true;
    stage::Vec2 touchStart_;
};

}  // namespace zavro
