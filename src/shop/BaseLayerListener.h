#pragma once
// BaseLayerListener: what the top bar tells the scene under it. Not owned.

namespace zavro {

class BaseLayerListener {
public:
    virtual ~BaseLayerListener() = default;

    // The strength display was touched: the scene opens the strength panel.
    virtual void onBaseLayerStrengthSelected() = 0;
};

}  // namespace zavro
