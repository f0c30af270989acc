// dump KIND FILE: what the game's reader of that kind holds after reading
// FILE, printed as one JSON document.
#include <iostream>

#include "Commands.h"
#include "DataFiles.h"
#include "Dumpers.h"
#include "Usage.h"

namespace zavro::tool {

namespace {

Json dumpData(DataKind kind, const std::string& file) {
    switch (kind) {
        case DataKind::strings: return dumpStrings(file);
        case DataKind::levels: return dumpLevels(file);
        case DataKind::items: return dumpItems(file);
        case DataKind::story: return dumpStory(file);
        case DataKind::bullets: return dumpBullets(file);
        case DataKind::shapes: return dumpShapes(file);
        case DataKind::layout: return dumpLayout(file);
    }
    return nullptr;
}

}  // namespace

int runDump(const Arguments& args) {
    if (auto bad = checkShape(args, 3, {}, "dump KIND FILE")) return *bad;
    std::optional<DataKind> kind = parseDataKind(args.words[1]);
    if (!kind) return usageError("unknown kind '" + args.words[1] + "'; one of " + dataKindNames());
    const std::string& path = args.words[2];
    if (auto why = unreadable(path)) return inputError(*why);
    if (auto why = partialBlock(path)) warn(*why + "; the trailing bytes are ignored");
    // Texts come from the file as they are; bytes that are not UTF-8 are
    // shown replaced rather than stopping the dump.
    std::cout << dumpData(*kind, absoluteName(path)).dump(2, ' ', false, Json::error_handler_t::replace)
              << '\n';
    return kExitOk;
}

}  // namespace zavro::tool
