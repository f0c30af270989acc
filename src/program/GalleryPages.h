#pragma once
// The gallery's pages, each a node that draws inside the card's well (see
// GalleryLook.h) and wires its own buttons. The message box's page opens
// its box over the whole `host` (the gallery's scene), so the box's mask
// covers the page buttons too.
#include <string>

#include "engine/scene/Node.h"
#include "widgets/MessageBoxListener.h"

namespace stage {
class Label;
}

namespace zavro {
class MessageBoxLayer;
}

namespace zavro::gallery {

stage::Node* labelsPage();
stage::Node* layoutPage();
stage::Node* listPage();
stage::Node* armaturePage();
stage::Node* particlesPage();
stage::Node* progressPage();

// A button "openMessageBox" opens a box whose confirm and cancel buttons
// the label "answer" then reports.
class MessageBoxPage : public stage::Node, public MessageBoxListener {
public:
    static constexpr int kBoxZ = 10;

    static MessageBoxPage* create(stage::Node* host);
    using stage::Node::init;
    bool init(stage::Node* host);

    bool isBoxOpen() const { return box_ != nullptr; }
    void openBox();

    void onMessageBoxConfirmClick() override;
    void onMessageBoxCancelClick() override;

private:
    void answered(const std::string& words);

    stage::Node* host_ = nullptr;  // the scene that holds the page
    stage::Label* answer_ = nullptr;
    MessageBoxLayer* box_ = nullptr;  // a child of the host while open
};

}  // namespace zavro::gallery
