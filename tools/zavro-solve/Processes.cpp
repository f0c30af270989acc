/*
 * Carries tokens, reports and orders between the search and the forked game processes over
 * descriptors the children inherit. To stop, a game process opens its pipe, reports the branch,
 * releases its token and blocks in holdUntilForked; a line from tell then makes it fork a child
 * that goes on with that line. The pipe must exist before the report goes out, since the search
 * may answer at once. When a pipe fails, acquire, open and holdUntilForked end the process with
 * code 3, while the constructors throw.
 */
#include "Processes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace zavro::solve {

namespace {

// Larger than any report: a report names one branch and its few commands.
constexpr std::size_t kLargestMessage = 1 << 16;

// A write may take only part of the data, so the loop goes on from where it stopped. An error
// other than an interruption ends it without word to the caller.
void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

JobTokens::JobTokens(int jobs) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("cannot make the job pipe");
    read_ = fds[0];
    write_ = fds[1];
    std::string tokens(static_cast<std::size_t>(std::max(jobs, 1)), '+');
    writeAll(write_, tokens.data(), tokens.size());
}

void JobTokens::acquire() const {
    char token;
    // The read blocks while the pipe is empty, which is what holds a process back until another
    // gives its token up.
    while (::read(read_, &token, 1) != 1) {
        if (errno != EINTR) std::_Exit(3);
    }
}

void JobTokens::release() const { writeAll(write_, "+", 1); }

Reports::Reports() {
    int fds[2];
    // SOCK_SEQPACKET keeps message bounds, so one recv yields one whole report even with many
    // writers on the same end.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) throw std::runtime_error("cannot make the report socket");
    search_ = fds[0];
    game_ = fds[1];
    int size = static_cast<int>(kLargestMessage) * 16;
    ::setsockopt(search_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    ::setsockopt(game_, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
}

Reports::~Reports() {
    if (search_ >= 0) ::close(search_);
    if (game_ >= 0) ::close(game_);
}

bool Reports::send(const std::string& message) const {
    if (message.size() > kLargestMessage) return false;
    for (;;) {
        // With MSG_NOSIGNAL a closed search end shows as a failed send instead of killing the game
        // by SIGPIPE.
        ssize_t n = ::send(game_, message.data(), message.size(), MSG_NOSIGNAL);
        if (n == static_cast<ssize_t>(message.size())) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

std::optional<std::string> Reports::receive(int milliseconds) const {
    pollfd ready{search_, POLLIN, 0};
    // A timeout and an interrupted poll both come back as nothing, so the caller cannot take
    // nothing as the end of the reports.
    if (::poll(&ready, 1, milliseconds) <= 0) return std::nullopt;
    std::vector<char> buffer(kLargestMessage);
    ssize_t n = ::recv(search_, buffer.data(), buffer.size(), 0);
    if (n <= 0) return std::nullopt;
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

void Reports::closeSearchEnd() {
    if (search_ >= 0) ::close(search_);
    // Keeps the destructor from closing a number that may by then belong to another descriptor.
    search_ = -1;
}

Holds::Holds() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zavro-solve-XXXXXX").string();
    // mkdtemp fills in the X's in place, so afterwards the pattern is the folder's real path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the branches");
    dir_ = pattern;
}

Holds::~Holds() {
    // Branches leave by std::_Exit, which runs no destructors, so one that ends does not remove
    // the folder under the others.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::string Holds::pathOf(const std::string& branch) const { return dir_ + "/" + branch; }

int Holds::open(const std::string& branch) const {
    const std::string path = pathOf(branch);
    if (::mkfifo(path.c_str(), 0600) != 0) std::_Exit(3);
    int fd = ::open(path.c_str(), O_RDWR);
    if (fd < 0) std::_Exit(3);
    return fd;
}

std::string Holds::holdUntilForked(int fd) {
    std::string pending;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) std::_Exit(3);
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t end;
        // One read may bring several lines or a part of one: "sweep k 3 4\nqu" forks one child and
        // keeps "qu" until the rest arrives.
        while ((end = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line == "quit") std::_Exit(0);
            if (::fork() == 0) {
                ::close(fd);
                return line;
            }
        }
    }
}

bool Holds::tell(const std::string& branch, const std::string& line) const {
    // Without a reader (the branch is gone) the open fails at once.
    int fd = ::open(pathOf(branch).c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) return false;
    std::string text = line + "\n";
    writeAll(fd, text.data(), text.size());
    ::close(fd);
    return true;
}

void Holds::forget(const std::string& branch) const { ::unlink(pathOf(branch).c_str()); }

}  // namespace zavro::solve
