#pragma once
// LevelDraft: one level being edited, the model under the editor's screen.
//
//   std::string error;
//   auto draft = LevelDraft::open("2-5", sourceFolder, error);   // or "path/to/FILE.xml"
//   if (!draft) show(error);                  // "level/2-5.xml: line 7: ..."; nothing is written
//   for (const DraftObject& o : draft->objects()) draw(o.game);  // as the game reads them
//   draft->record().game->getBullets();       // the level's record as the game reads it
//   if (auto refused = draft->apply(MoveObject{3, {200, 640}})) show(*refused);
//   draft->apply(MoveObject{3, {210, 640}}, Join::Last);  // one undo step for a whole drag
//   draft->undo(); draft->redo();
//   if (auto failed = draft->save()) show(*failed);
//   for (const DraftProblem& p : draft->problems()) list(p);
//   ProveRun prove; prove.start(*draft, settings);  // then poll() each frame (ProveRun.h);
//   prove.result()->ghost                   // the best play's bullets, frame by frame (GhostPlay.h)
//
// Opening "W-L" edits the catalogue level's sources in `sourceFolder` (the
// repository's assets folder): the layout level/NAME.xml that its record's
// "referred_xml" names, and its record in xml_data/LevelProperty.xml.
// Opening "FILE.xml" edits that layout with its record in FILE.level.xml
// beside it (one <level> element, as zavro-solve --level-xml reads it),
// which starts from defaults when it is missing; a missing layout starts
// empty. Saving writes both files whole (the rest of LevelProperty.xml as
// it was); an unchanged draft saves as the same bytes it was opened from.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "program/editor/DraftEdit.h"
#include "program/editor/DraftObject.h"
#include "program/editor/DraftProblems.h"
#include "program/editor/EditHistory.h"

namespace zavro::editor {

enum class Join { No, Last };

class LevelDraft {
public:
    // Null with `error` naming the file and line when a file does not parse
    // or the level is not in the catalogue.
    static std::unique_ptr<LevelDraft> open(const std::string& target, const std::string& sourceFolder,
                                            std::string& error);

    // "2-5", or the layout's file name for a draft outside the catalogue.
    const std::string& title() const { return title_; }
    const std::string& layoutPath() const { return layoutPath_; }
    const std::string& recordPath() const { return recordPath_; }
    // True for "W-L": the record lives in the catalogue and keeps its number.
    bool inCatalogue() const { return inCatalogue_; }

    const std::vector<DraftObject>& objects() const { return history_.current().objects; }
    const DraftRecord& record() const { return history_.current().record; }

    // Applies the edit as one undo step, or with Join::Last into the step
    // before (a drag's moves after its first). A refused edit changes
    // nothing and says why.
    std::optional<std::string> apply(const DraftEdit& edit, Join join = Join::No);
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    bool undo() { return history_.undo(); }
    bool redo() { return history_.redo(); }
    // Changes since the draft was opened or last saved.
    bool modified() const { return history_.current().serial != savedSerial_; }
    // Counts every change, undo and redo, for a screen that redraws on change.
    unsigned long revision() const { return history_.revision(); }

    // Nothing on success, else why the files could not be written.
    std::optional<std::string> save();
    // The files' texts as save() would write them.
    std::string layoutText() const;
    std::string recordFileText() const;

    // Measured again only after a change or a Prove.
    const std::vector<DraftProblem>& problems() const;
    // What the last Prove of this draft found; a level it could not win is a
    // problem until the next Prove.
    void noteProve(bool won);

private:
    LevelDraft() = default;

    std::string title_;
    std::string layoutPath_;
    std::string recordPath_;
    bool inCatalogue_ = false;
    EditHistory history_;
    unsigned long savedSerial_ = 0;
    std::optional<bool> proveWon_;
    mutable std::unique_ptr<DraftProblemCheck> check_;
    mutable std::vector<DraftProblem> problems_;
    mutable std::optional<unsigned long> problemsRevision_;
};

}  // namespace zavro::editor
