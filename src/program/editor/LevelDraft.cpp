/*
 * Opens a level as two files, its layout and its record, and edits them as one state kept in an
 * undo history. An edit is tried on a copy of the current state, which enters the history only
 * when it is accepted. Each accepted state gets a new serial, and savedSerial_ remembers the one
 * last read or written. Functions that return an optional string give nothing on success and the
 * reason on failure.
 */
#include "program/editor/LevelDraft.h"

#include <filesystem>
#include <regex>

#include "program/editor/ApplyEdit.h"
#include "program/editor/DraftFiles.h"

namespace zavro::editor {

namespace {

namespace fs = std::filesystem;

// The whole text must match two numbers from 1 to 99 without leading zeros: "3-12" gives 3 and 12,
// while "03-1" or "100-1" is taken as a file path.
std::optional<std::pair<int, int>> catalogueLevel(const std::string& target) {
    static const std::regex kLevel("([1-9][0-9]?)-([1-9][0-9]?)");
    std::smatch match;
    if (!std::regex_match(target, match, kLevel)) return std::nullopt;
    return std::make_pair(std::stoi(match[1]), std::stoi(match[2]));
}

// FILE.xml's record lives in FILE.level.xml.
std::string recordFileOf(const std::string& layout) {
    const std::string suffix = ".xml";
    const bool xml = layout.size() > suffix.size() && layout.compare(layout.size() - suffix.size(), suffix.size(), suffix) == 0;
    return (xml ? layout.substr(0, layout.size() - suffix.size()) : layout) + ".level.xml";
}

// The file's text, or `fallback` when the file is not there.
std::optional<std::string> readOr(const std::string& file, const std::string& fallback, std::string& text) {
    bool missing = false;
    auto problem = readWholeFile(file, text, missing);
    if (!problem) return std::nullopt;
    // Only a missing file gets the fallback. One that exists but cannot be read is an error, or a
    // later save would write default text over it.
    if (!missing) return problem;
    text = fallback;
    return std::nullopt;
}

}  // namespace

std::unique_ptr<LevelDraft> LevelDraft::open(const std::string& target, const std::string& sourceFolder,
                                             std::string& error) {
    std::unique_ptr<LevelDraft> draft(new LevelDraft());
    DraftState state;
    std::string text;
    const auto level = catalogueLevel(target);
    if (level) {
        draft->inCatalogue_ = true;
        draft->title_ = target;
        draft->recordPath_ = (fs::path(sourceFolder) / "xml_data" / "LevelProperty.xml").string();
        bool missing = false;
        // The catalogue file itself must exist, unlike a layout or a lone file's record, which may
        // start from default text.
        if (auto problem = readWholeFile(draft->recordPath_, text, missing)) return error = *problem, nullptr;
        if (auto problem = readRecord(text, draft->recordPath_, level, state)) return error = *problem, nullptr;
        // The record is read first because it names the layout file.
        const std::string& name = state.record.game->getReferredXml();
        if (name.empty()) return error = draft->recordPath_ + ": level " + target + " names no layout", nullptr;
        draft->layoutPath_ = (fs::path(sourceFolder) / "level" / (name + ".xml")).string();
    } else {
        draft->title_ = fs::path(target).filename().string();
        draft->layoutPath_ = target;
        draft->recordPath_ = recordFileOf(target);
        if (auto problem = readOr(draft->recordPath_, defaultRecordText(), text)) return error = *problem, nullptr;
        if (auto problem = readRecord(text, draft->recordPath_, std::nullopt, state)) return error = *problem, nullptr;
    }
    if (auto problem = readOr(draft->layoutPath_, emptyLayoutText(), text)) return error = *problem, nullptr;
    if (auto problem = readLayout(text, draft->layoutPath_, state)) return error = *problem, nullptr;
    state.serial = draft->history_.nextSerial();
    // Taken before the state is moved into the history.
    draft->savedSerial_ = state.serial;
    draft->history_.reset(std::move(state));
    return draft;
}

std::optional<std::string> LevelDraft::apply(const DraftEdit& edit, Join join) {
    DraftState next = history_.current();
    if (auto refused = applyEdit(next, edit, inCatalogue_)) return refused;
    next.serial = history_.nextSerial();
    // Joined edits replace the current state, so a run of them is undone in one step. Without an
    // earlier state to return to, the edit is pushed instead, which keeps the opening state
    // reachable.
    if (join == Join::Last && canUndo()) history_.replaceCurrent(std::move(next));
    else history_.push(std::move(next));
    return std::nullopt;
}

std::optional<std::string> LevelDraft::save() {
    if (auto failed = writeWholeFile(layoutPath_, layoutText())) return failed;
    if (auto failed = writeWholeFile(recordPath_, recordFileText())) return failed;
    // Reached only when both files were written; a failure of either leaves the saved mark as it
    // was.
    savedSerial_ = history_.current().serial;
    return std::nullopt;
}

// The qualifier is needed because the member of the same name hides the free function.
std::string LevelDraft::layoutText() const { return editor::layoutText(history_.current()); }

std::string LevelDraft::recordFileText() const { return recordText(history_.current()); }

const std::vector<DraftProblem>& LevelDraft::problems() const {
    // The list is worked out once per revision. The reference returned is to this cache, so its
    // contents change when a later call finds a new revision.
    if (problemsRevision_ == revision()) return problems_;
    if (!check_) check_ = std::make_unique<DraftProblemCheck>();
    problems_ = check_->problemsOf(objects(), proveWon_);
    problemsRevision_ = revision();
    return problems_;
}

void LevelDraft::noteProve(bool won) {
    proveWon_ = won;
    // The outcome of a Prove feeds the problems but is not part of the revision, so the cache has
    // to be dropped by hand.
    problemsRevision_.reset();
}

}  // namespace zavro::editor
