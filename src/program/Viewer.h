#pragma once
// Viewer: `zavro view FILE`, one asset on a dark canvas with its name on
// top, for designers:
//   a widget layout (.json with a "root"): its widgets, touchable, with its
//     actions played one after the other, round and round, or only the
//     action named by --animation, looped;
//   an armature file (.json or .ExportJson with "armatures"): every
//     armature side by side, each playing its first animation, or all
//     playing the animation named by --animation;
//   a particle plist (.plist): the system at the centre;
//   a picture (.png, .jpg, .jpeg): centred, shrunk to fit;
//   a sound (.mp3, .wav, .ogg): played round and round as music, with the
//     time it has played.
// canView says whether a file is one of these, and why not.
#include <string>

namespace stage {
class Scene;
}

namespace zavro {

bool canView(const std::string& file, std::string& why);
// Null when the file is none of the above.
stage::Scene* makeViewerScene(const std::string& file, const std::string& animation);

}  // namespace zavro
