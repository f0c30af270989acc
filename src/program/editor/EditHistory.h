#pragma once
// EditHistory: the draft's states, for undo and redo. Each applied edit
// pushes the whole new state (a level is small) and drops the redo states;
// a joined edit replaces the newest state, so a drag is one step. The
// oldest states go beyond kLimit steps.
#include <cstddef>
#include <string>
#include <vector>

#include "program/editor/DraftObject.h"

namespace zavro::editor {

// Everything a save writes: the layout file around its objects and the
// record file around its record.
struct DraftState {
    std::string layoutHead;  // the layout's text up to the object list's content
    std::vector<DraftObject> objects;
    std::string layoutTail;  // from the end of the last object on
    // A list written closed in itself ("<objects/>"): the head and tail are
    // the text around it, and it is written so while it is empty.
    std::string closedList;
    std::string openedList;   // "<objects>", once it holds objects
    std::string listClosing;  // "\n    </objects>"
    std::string recordHead;
    DraftRecord record;
    std::string recordTail;
    unsigned long serial = 0;  // names the state, for knowing whether it was saved
};

class EditHistory {
public:
    static constexpr std::size_t kLimit = 200;

    void reset(DraftState state);
    const DraftState& current() const { return states_[at_]; }
    void push(DraftState state);
    void replaceCurrent(DraftState state);
    bool canUndo() const { return at_ > 0; }
    bool canRedo() const { return at_ + 1 < states_.size(); }
    bool undo();
    bool redo();
    unsigned long revision() const { return revision_; }
    // A serial no state had before.
    unsigned long nextSerial() { return ++serials_; }

private:
    std::vector<DraftState> states_{DraftState{}};
    std::size_t at_ = 0;
    unsigned long revision_ = 0;
    unsigned long serials_ = 0;
};

}  // namespace zavro::editor
