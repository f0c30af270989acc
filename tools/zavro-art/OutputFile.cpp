/*
 * Output reaches the disk in two steps: writeFile fills a sibling named with an added .part, and a
 * rename then puts it in place. A failed write or rename tries to remove that sibling and returns
 * a message. appendToString serves encoders that hand over their bytes in pieces.
 */
#include "OutputFile.h"

#include <fstream>
#include <system_error>

namespace zavro::art {

namespace {

bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a full disk shows in the stream's state.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

cairo_status_t appendToString(void* context, const unsigned char* data, unsigned int size) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), size);
    return CAIRO_STATUS_SUCCESS;
}

std::string writeOutputFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return "cannot make the folder " + path.parent_path().string() + ": " + ec.message();
    std::filesystem::path part = path;
    part += ".part";
    if (!writeFile(part, bytes)) {
        std::filesystem::remove(part, ec);
        return "cannot write " + path.string();
    }
    std::filesystem::rename(part, path, ec);
    if (ec) {
        // A second error code keeps the rename's own error in ec for the message below.
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        return "cannot write " + path.string() + ": " + ec.message();
    }
    return "";
}

}  // namespace zavro::art
