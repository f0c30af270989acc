#pragma once
// Processes: what the solver's processes share. A search keeps every
// branch of a play alive as a process stopped where the player decides
// next; forking it copies the whole game at that moment, which is how a
// branch is tried without playing its beginning again.
//   JobTokens: a pipe holding one byte per core that may simulate at a time
//     (the make jobserver's idea); a process takes a token before it plays
//     frames and gives it back before it waits.
//   Reports: one datagram socket that every game process of a level writes
//     to and the level's search reads; each report is one whole message.
//   Holds: a folder of named pipes, one per stopped branch, through which
//     the search tells the branch what to try next.
#include <optional>
#include <string>

namespace zavro::solve {

class JobTokens {
public:
    // Room for `jobs` simulating processes at once (at least one).
    explicit JobTokens(int jobs);
    void acquire() const;
    void release() const;

private:
    int read_ = -1;
    int write_ = -1;
};

class Reports {
public:
    Reports();
    ~Reports();
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;

    // In a game process: sends one message (false when it cannot).
    bool send(const std::string& message) const;
    // In the search: the next message, waiting at most `milliseconds`;
    // nothing when none came.
    std::optional<std::string> receive(int milliseconds) const;
    // In a game process: the search's end is not its business.
    void closeSearchEnd();

private:
    int search_ = -1;
    int game_ = -1;
};

class Holds {
public:
    // A fresh folder under the system's temporary folder, removed with it.
    Holds();
    ~Holds();
    Holds(const Holds&) = delete;
    Holds& operator=(const Holds&) = delete;

    // In a game process, before it reports the branch: makes the branch's
    // pipe and opens it (also for writing, so it never sees an end).
    int open(const std::string& branch) const;
    // Then waits on it for the search's lines. "quit" ends the process; any
    // other line forks it, and the child returns with that line while the
    // branch waits on. The branch itself never returns.
    static std::string holdUntilForked(int fd);
    // In the search: sends one line to a held branch; false when the branch
    // is gone.
    bool tell(const std::string& branch, const std::string& line) const;
    // Forgets the branch's pipe, once it is gone.
    void forget(const std::string& branch) const;

private:
    std::string pathOf(const std::string& branch) const;

    std::string dir_;
};

}  // namespace zavro::solve
