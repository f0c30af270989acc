#pragma once
// Sets the process's local time zone (TZ, then tzset) for as long as the
// object lives and puts the former one back, unset included.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace zavro::test {

class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* former = std::getenv("TZ")) former_ = former;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (former_) {
            setenv("TZ", former_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> former_;
};

}  // namespace zavro::test
