#pragma once
// Gallery: the toolkit's pages, shown by `zavro` until the game's main menu
// exists. One page at a time on a card over the night sky: labels in Latin
// and Chinese, a widget layout whose buttons play its action, a list view,
// an armature, particle systems, progress timers and a message box. The
// buttons "previous" and "next" (and the Left and Right keys; Back goes one
// page back, or closes an open message box) turn the pages; every click
// plays "sound/click.wav". The caption label "caption" names the page shown.
namespace stage {
class Scene;
}

namespace zavro {

inline constexpr const char* kGalleryLayout = "gallery/GalleryPanel.json";
inline constexpr const char* kClickSound = "sound/click.wav";

stage::Scene* makeGalleryScene();

}  // namespace zavro
