#pragma once
// HelpLayerObserver: told of the help pages' page buttons (even where the
// page cannot move on) and of their closing; the observer of the closing
// removes the pages. Not owned by the pages.
namespace zavro {

class HelpLayerObserver {
public:
    virtual ~HelpLayerObserver() = default;
    virtual void onHelpLayerClickBack() = 0;
    virtual void onHelpLayerClickNext() = 0;
    virtual void onHelpLayerClosed() = 0;
};

}  // namespace zavro
