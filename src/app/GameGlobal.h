#pragma once
// GameGlobal: the game's static switches and helpers under one name, each
// concern in a class of its own: the design canvas and its offset
// (DesignCanvas), the sound switches and sound calls (GameSound), the
// string table (StringTable) and the text splitter of the data readers
// (TextSplitter). Code below the game core uses those classes directly.
#include "app/DesignCanvas.h"
#include "app/GameSound.h"
#include "data/StringTable.h"
#include "data/TextSplitter.h"

namespace zavro {

class GameGlobal : public DesignCanvas, public GameSound, public StringTable, public TextSplitter {};

}  // namespace zavro
