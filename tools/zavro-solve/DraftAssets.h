#pragma once
// DraftAssets: an asset folder in which a level that is not in the
// catalogue yet can be played: the built assets as links, with the draft
// layout in place of a catalogue level's own (a layout and a record W-L),
// or with a draft record too (a layout and a level file holding one
// <level> record, which becomes the whole catalogue). The draft files are
// plain XML; they are encrypted as the build encrypts the game's. The
// folder goes with the object.
#include <string>
#include <utility>

namespace zavro::solve {

class DraftAssets {
public:
    // `record`: the catalogue level whose layout the draft replaces, or null
    // with `levelXml` naming the draft record's file. On failure `error` says
    // why and the folder is empty.
    DraftAssets(const std::string& assets, const std::string& layout, const std::pair<int, int>* record,
                const std::string& levelXml, std::string& error);
    ~DraftAssets();
    DraftAssets(const DraftAssets&) = delete;
    DraftAssets& operator=(const DraftAssets&) = delete;

    const std::string& path() const { return dir_; }
    // The level the draft plays as.
    std::pair<int, int> level() const { return level_; }

private:
    bool make(const std::string& assets, const std::string& layout, const std::pair<int, int>* record,
              const std::string& levelXml, std::string& error);

    std::string dir_;
    std::pair<int, int> level_{0, 0};
};

}  // namespace zavro::solve
