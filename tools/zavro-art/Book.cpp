/*
 * Loads the entry file and its includes, merges their styles and components into one library, then
 * reads each picture against it. Faults travel as RecipeError, gaining the file and picture on the
 * way, and readBook turns the first into the returned error text. A failed book carries no
 * pictures, even if some had been read before the fault.
 */
#include "Book.h"

#include <fstream>
#include <iterator>
#include <set>

#include "Recipe.h"

namespace zavro::art {

namespace {

using json = nlohmann::json;

struct Source {
    std::string name;
    json document;
};

// The document of one recipe file; a fault names the file.
json readDocument(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RecipeError(file.string() + ": cannot read it");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions turned off, the parser reports bad text as a discarded value, which is
    // turned into a RecipeError like the other faults.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) throw RecipeError(file.string() + ": not a JSON document");
    if (!document.is_object()) throw RecipeError(file.string() + ": not a JSON object");
    static const std::set<std::string> known = {"include", "styles", "components", "pictures"};
    // Unknown keys are refused so that a misspelt section is reported rather than silently
    // ignored.
    for (const auto& item : document.items()) {
        if (!known.count(item.key())) throw RecipeError(file.string() + ": has the unknown key \"" + item.key() + "\"");
    }
    return document;
}

// The entry comes first, then its includes in listed order; that order decides which file is
// blamed for a repeated name.
std::vector<Source> readSources(const std::filesystem::path& entry) {
    std::vector<Source> sources{{entry.string(), readDocument(entry)}};
    // value() returns a copy, kept alive by this reference, so the list stays valid when push_back
    // below moves the sources.
    const json& includes = sources[0].document.value("include", json::array());
    if (!includes.is_array()) throw RecipeError(entry.string() + ": \"include\" must be a list of file names");
    for (const json& include : includes) {
        if (!include.is_string() || include.get<std::string>().empty()) {
            throw RecipeError(entry.string() + ": \"include\" must be a list of file names");
        }
        const std::filesystem::path file = entry.parent_path() / include.get<std::string>();
        Source source{file.string(), readDocument(file)};
        // Even an empty "include" list is refused here. With no nesting, files cannot include each
        // other in a circle.
        if (source.document.contains("include")) throw RecipeError(source.name + ": only the entry file includes others");
        sources.push_back(std::move(source));
    }
    return sources;
}

// Styles and components of every file in one library; a name may be
// given once only.
void addDefinitions(const Source& source, const char* kind, json& into) {
    if (!source.document.contains(kind)) return;
    const json& definitions = source.document[kind];
    if (!definitions.is_object()) throw RecipeError(source.name + ": \"" + kind + "\" must be an object of names");
    for (const auto& item : definitions.items()) {
        // The target is shared by all the files, so this catches repeats across files. Styles and
        // components are collected apart, so a style and a component may share a name.
        if (into.contains(item.key())) {
            throw RecipeError(source.name + ": the name \"" + item.key() + "\" of " + kind + " is given twice");
        }
        into[item.key()] = item.value();
    }
}

}  // namespace

Book readBook(const std::filesystem::path& entry) {
    Book book;
    try {
        const std::vector<Source> sources = readSources(entry);
        Library library;
        // All definitions are gathered before any picture is read, so a picture in the entry file
        // can use a component from a file included later.
        for (const Source& source : sources) {
            addDefinitions(source, "styles", library.styles);
            addDefinitions(source, "components", library.components);
        }
        std::set<std::string> files;
        for (const Source& source : sources) {
            const json& pictures = source.document.value("pictures", json::array());
            if (!pictures.is_array()) throw RecipeError(source.name + ": \"pictures\" must be a list");
            // Numbering starts at 1 again in each file, matching the position in that file's own
            // list.
            int number = 0;
            for (const json& entry : pictures) {
                ++number;
                std::string name = "picture " + std::to_string(number);
                if (entry.is_object() && entry.contains("file") && entry["file"].is_string()) {
                    name += " (" + entry["file"].get<std::string>() + ")";
                }
                try {
                    Picture picture = readPicture(entry, library);
                    // The set spans all the sources, so two files cannot both describe the same
                    // output picture.
                    if (!files.insert(picture.file).second) throw RecipeError("repeats a file named before");
                    book.pictures.push_back(std::move(picture));
                } catch (const RecipeError& error) {
                    // The bare reason gets its place here, for example "a.json: picture 3 (b.png)
                    // repeats a file named before".
                    throw RecipeError(source.name + ": " + name + " " + error.what());
                }
            }
        }
    } catch (const RecipeError& error) {
        return {{}, error.what()};
    }
    return book;
}

}  // namespace zavro::art
