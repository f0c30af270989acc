#pragma once
// The figures of a story dialog. A story line names its left, right and
// speaking figure by NPC_Type (-1 or any unknown value: none); the dialog
// tracks which side is talking by Talking_NPC.

namespace zavro {

enum NPC_Type : int {
    kNpcNone = -1,
    kNpcJiesuo = 1,
    kNpcCuenzhang = 2,
};

enum Talking_NPC : int {
    kTalkingNobody = 0,
    kTalkingLeft = 1,
    kTalkingRight = 2,
};

}  // namespace zavro
