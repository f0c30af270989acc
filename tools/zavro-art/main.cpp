// zavro-art: draws the pictures of an art recipe book into a folder.
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "Book.h"
#include "config/Version.h"
#include "Painter.h"
#include "PngFile.h"
#include "SvgFile.h"

namespace {

using namespace zavro::art;

// Scripts can rely on these codes and kHelp spells them out, so the two must change together.
enum ExitCode : int { kExitOk = 0, kExitBadInput = 1, kExitUsage = 2 };

const char kHelp[] =
    R"(Usage: zavro-art RECIPES DIR [FILE...]
Draws the pictures of the recipe book RECIPES (JSON, described in the
assets' README; it may include further recipe files) into the folder DIR,
each at its "file" path below DIR: the pictures named by the FILEs, or
every picture when no FILE is given. A file ending in .png is a PNG
picture, one ending in .svg an SVG drawing of the same size. The whole
book is checked first; a fault anywhere stops before any picture is
written.

  --help     this text
  --version  the version

Exit status: 0 success, 1 bad input (unreadable or faulty recipe book, a
FILE without a recipe, a picture that cannot be written), 2 wrong command
line.
)";

// Returns the code it was given, so that a caller can report and leave in one statement; only
// usage errors add the pointer to --help.
int complain(const std::string& text, int code) {
    std::cerr << "zavro-art: " << text << '\n';
    if (code == kExitUsage) std::cerr << "Try 'zavro-art --help'.\n";
    return code;
}

struct CommandLine {
    bool help = false;
    bool version = false;
    std::vector<std::string> words;
    std::string unknownOption;
};

// Sorts the words without judging them, so options may stand anywhere and main decides which one
// wins. A lone "-" counts as a word. After the first unknown option, later ones land in words, but
// main returns before it reads those.
CommandLine parse(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help") {
            line.help = true;
        } else if (word == "--version") {
            line.version = true;
        } else if (word.size() > 1 && word[0] == '-' && line.unknownOption.empty()) {
            line.unknownOption = word;
        } else {
            line.words.push_back(word);
        }
    }
    return line;
}

// The recipes to draw, in the order asked for; a FILE without a recipe
// is a fault.
std::vector<const Picture*> chosen(const Book& book, const std::vector<std::string>& files, std::string& fault) {
    // The pointers lead into book.pictures, so the book must outlive this list unchanged. A FILE
    // named twice is drawn twice.
    std::vector<const Picture*> recipes;
    if (files.empty()) {
        for (const Picture& picture : book.pictures) recipes.push_back(&picture);
        return recipes;
    }
    std::map<std::string, const Picture*> byFile;
    for (const Picture& picture : book.pictures) byFile[picture.file] = &picture;
    for (const std::string& file : files) {
        auto found = byFile.find(file);
        if (found == byFile.end()) {
            // The caller has to look at fault, because an empty list also comes back for a book
            // without pictures.
            fault = "no recipe for " + file;
            return {};
        }
        recipes.push_back(found->second);
    }
    return recipes;
}

// A picture whose file ends in .svg is drawn as SVG, any other as PNG.
std::string draw(const std::filesystem::path& path, const Picture& picture) {
    // The comparison minds case: ".SVG" in capitals counts as another ending and gives a PNG.
    if (path.extension() == ".svg") return writeSvg(path, picture);
    return writePng(path, paint(picture).get());
}

// Font lookups fill caches in cairo and fontconfig that live until the
// process ends; handing them back at exit keeps leak checkers quiet about
// memory that is not ours to lose.
struct FontCaches {
    FontCaches() = default;
    FontCaches(const FontCaches&) = delete;
    FontCaches& operator=(const FontCaches&) = delete;
    ~FontCaches() {
        // cairo goes first, because its font caches hold fontconfig objects that FcFini would
        // otherwise pull away. No cairo object may be alive by then.
        cairo_debug_reset_static_data();
        FcFini();
    }
};

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = parse(argc, argv);
    // --help wins over --version, and both win over an unknown option beside them.
    if (line.help) {
        std::cout << kHelp;
        return kExitOk;
    }
    if (line.version) {
        std::cout << "zavro-art " << zavro::kVersion << '\n';
        return kExitOk;
    }
    if (!line.unknownOption.empty()) {
        return complain("unknown option '" + line.unknownOption + "'", kExitUsage);
    }
    if (line.words.size() < 2) return complain("usage: zavro-art RECIPES DIR [FILE...]", kExitUsage);
    const std::string& recipesFile = line.words[0];
    const std::filesystem::path folder = line.words[1];

    const Book book = readBook(recipesFile);
    if (!book.error.empty()) return complain(book.error, kExitBadInput);

    // Declared before any drawing, so the caches are released after draw's surfaces are gone, on
    // the error returns below as well.
    const FontCaches fontCaches;
    std::string fault;
    const std::vector<const Picture*> pictures = chosen(book, {line.words.begin() + 2, line.words.end()}, fault);
    if (!fault.empty()) return complain(recipesFile + ": " + fault, kExitBadInput);
    // The first failure ends the run; pictures written before it stay in the folder.
    for (const Picture* picture : pictures) {
        const std::string error = draw(folder / picture->file, *picture);
        if (!error.empty()) return complain(error, kExitBadInput);
    }
    return kExitOk;
}
