#pragma once
// DialogLayerObserver: told when a story dialog has played its last line and
// its figures have left. The battle layer listens and removes the dialog.

namespace zavro {

class DialogLayerObserver {
public:
    virtual ~DialogLayerObserver() = default;
    virtual void onDialogLayerClosed() = 0;
};

}  // namespace zavro
