/*
 * Keeps the states in one vector with an index to the current one: undo and redo move the index,
 * and each change raises the revision.
 */
#include "program/editor/EditHistory.h"

namespace zavro::editor {

void EditHistory::reset(DraftState state) {
    states_.assign(1, std::move(state));
    at_ = 0;
    ++revision_;
}

void EditHistory::push(DraftState state) {
    states_.resize(at_ + 1);
    states_.push_back(std::move(state));
    // 201 states may stay; a 202nd drops the first.
    if (states_.size() > kLimit + 1) states_.erase(states_.begin());
    at_ = states_.size() - 1;
    ++revision_;
}

void EditHistory::replaceCurrent(DraftState state) {
    states_.resize(at_ + 1);
    states_[at_] = std::move(state);
    ++revision_;
}

bool EditHistory::undo() {
    if (!canUndo()) return false;
    --at_;
    ++revision_;
    return true;
}

bool EditHistory::redo() {
    if (!canRedo()) return false;
    ++at_;
    ++revision_;
    return true;
}

}  // namespace zavro::editor
