#pragma once
// MessageBoxListener: told which button of a message box the player
// pressed. Boxes never own or delete their listener.

namespace zavro {

class MessageBoxListener {
public:
    virtual void onMessageBoxConfirmClick() = 0;
    virtual void onMessageBoxCancelClick() = 0;

protected:
    ~MessageBoxListener() = default;
};

}  // namespace zavro
