#pragma once
// ApplyEdit: one DraftEdit carried out on a draft's state, after checking it
// against the attribute limits. A refused edit says why and may leave the
// state part-changed, so the caller edits a copy.
#include <optional>
#include <string>

#include "program/editor/DraftEdit.h"
#include "program/editor/EditHistory.h"

namespace zavro::editor {

// `inCatalogue`: the record's number and layout name are fixed by its place
// in the catalogue.
std::optional<std::string> applyEdit(DraftState& state, const DraftEdit& edit, bool inCatalogue);

}  // namespace zavro::editor
