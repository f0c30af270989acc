/*
 * Reads whole files into memory and replaces them through a renamed temporary. Both functions
 * report through FileResult, with messages that start with the path. When writing, the order
 * matters: the data is written and flushed to disk before the rename gives it the target's name,
 * and TemporaryFile tidies up on an early return.
 */
#include "FileIO.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zavro::tool {

namespace {

std::string failure(const std::string& path, const std::string& what) { return path + ": " + what; }

std::string systemFailure(const std::string& path) { return failure(path, std::strerror(errno)); }

// Closes the descriptor and removes the temporary file unless it was kept.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : name_(target + ".tmp-XXXXXX") {
        // mkstemp fills in the six X characters in place, so name_ holds the real file name from
        // here on.
        fd_ = mkstemp(name_.data());
    }
    ~TemporaryFile() {
        if (fd_ >= 0) close(fd_);
        if (fd_ >= 0 && !kept_) std::remove(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    void keep() { kept_ = true; }

private:
    std::string name_;
    int fd_ = -1;
    bool kept_ = false;
};

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        // write may take fewer bytes than asked, so the loop goes on from done; a call that a
        // signal interrupted before it wrote anything is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// mkstemp creates the file for its owner only; a new file gets the usual
// permissions of the user's umask instead.
void applyUsualMode(int fd) {
    // umask() returns the old mask only while setting a new one, hence the second call to put it
    // back. A mask of 022 gives 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

}  // namespace

FileResult readWholeFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {"", failure(path, "no such file")};
    if (!std::filesystem::is_regular_file(path, ec)) return {"", failure(path, "not a regular file")};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {"", systemFailure(path)};
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {"", failure(path, "read error")};
    return {data, ""};
}

FileResult writeWholeFile(const std::string& path, const std::string& data) {
    TemporaryFile temporary(path);
    if (!temporary.valid()) return {"", systemFailure(path)};
    applyUsualMode(temporary.fd());
    if (!writeAll(temporary.fd(), data) || fsync(temporary.fd()) != 0) return {"", systemFailure(path)};
    if (std::rename(temporary.name().c_str(), path.c_str()) != 0) return {"", systemFailure(path)};
    // After the rename the temporary name is gone, so the destructor only has to close the
    // descriptor.
    temporary.keep();
    return {"", ""};
}

}  // namespace zavro::tool
