#pragma once
// DraftFiles: a draft's two files read into a DraftState and written back.
// A file that does not parse is refused with a message naming the file and
// the line; writing goes through a temporary file beside the target, so a
// failed save leaves the old file whole.
#include <optional>
#include <string>
#include <utility>

#include "program/editor/EditHistory.h"

namespace zavro::editor {

// The layout's object list into state.layoutHead/objects/layoutTail.
// Nothing on success, else "FILE: line N: why".
std::optional<std::string> readLayout(const std::string& text, const std::string& file, DraftState& state);

// The record into state.recordHead/record/recordTail: in a catalogue (the
// last element of the root with the level's world_id and level_id) or, for
// no `level`, the file's <level> element (the root or the root's first
// <level> child).
std::optional<std::string> readRecord(const std::string& text, const std::string& file,
                                      const std::optional<std::pair<int, int>>& level, DraftState& state);

std::string layoutText(const DraftState& state);
std::string recordText(const DraftState& state);

// What a new draft starts from.
std::string emptyLayoutText();
std::string defaultRecordText();

// Nothing when the file was read; `missing` tells a file that is not there.
std::optional<std::string> readWholeFile(const std::string& file, std::string& text, bool& missing);
std::optional<std::string> writeWholeFile(const std::string& file, const std::string& text);

}  // namespace zavro::editor
