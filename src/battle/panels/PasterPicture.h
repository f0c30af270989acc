#pragma once
// The sticker pictures of the levels: a level's own sticker for the worlds
// that have them (1 to 5), the default one beyond, and the locked picture
// shown until a level has three stars.
#include <string>

namespace zavro {

inline constexpr const char* kLockedPasterPicture = "GameImages/pasters/unlock_paster.png";

std::string pasterPictureOf(int world, int level);

}  // namespace zavro
