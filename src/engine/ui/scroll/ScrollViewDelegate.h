#pragma once
// ScrollViewDelegate: told by a ScrollView each time its content offset is
// set: by code, by each frame of an animated scroll and by each move of the
// finger it follows. Not owned by the view.
namespace stage {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
};

}  // namespace stage
