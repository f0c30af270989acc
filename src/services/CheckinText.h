#pragma once
// The check-in result the device makes itself, in the JSON form a server
// check-in has: success, "curTime" in milliseconds, the combo as "days" and
// the fixed rewards of the five days (one aiming line, one high-energy
// shell, one aiming line, one high-energy shell, one machine gun).
#include <string>

namespace zavro {

std::string localCheckinText(bool success, double curTimeMilliseconds, int combo);

}  // namespace zavro
