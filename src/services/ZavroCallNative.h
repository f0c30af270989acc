#pragma once
// ZavroCallNative: the host application's answers, one function per callback
// the host may make. They update the AccountManager and announce the outcome
// with the notifications of NotificationNames.h. Called on the main thread a
// callback runs at once; called on any other thread it is queued and runs on
// the main thread at the start of the next frame, so the account state is
// only ever touched by the frame loop.
#include <string>

namespace zavro::callnative {

// The host's second login argument carries nothing the game uses.
void onLoginSucceed(const std::string& token, const std::string& name);
// `json` holds the bag under "itemsRemaining" and the check-in fields.
void onSignInSucceed(const std::string& json);
// Posts a failure dictionary under the notification the host names.
void onHttpFailed(const std::string& name, const std::string& message, int code, int requestId);
void onUnityVideoComplete(const std::string& zone, bool completed);
void onShopInfoGet(const std::string& json);
// The host's string argument carries nothing the game uses.
void onBuyItemsSucceed(bool success, int luckyId, int requestId);
// `items` is an item map string of the whole bag, which it replaces.
void setUserBag(const std::string& items);
void onUseItemSucceed(bool success, const std::string& items, int requestId);

}  // namespace zavro::callnative
