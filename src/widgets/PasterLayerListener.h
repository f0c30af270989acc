#pragma once
// PasterLayerListener: told when the player closes the sticker album; the
// listener removes the album. Not owned by the album.
namespace zavro {

class PasterLayerListener {
public:
    virtual ~PasterLayerListener() = default;
    virtual void onPasterLayerClosed() = 0;
};

}  // namespace zavro
