#pragma once
// The name of every notification the game posts, with the object it carries.
// A failure dictionary (an IntDictionary) holds the message (String), the
// code (Integer) and the request id of the failed request or 0 (Integer).
namespace zavro {

// No object.
inline constexpr char kLoginSucceedNotification[] = "LOGIN_SUCCEED_NOTIFICATION";
// Failure dictionary, posted by the host through onHttpFailed.
inline constexpr char kLoginFailedNotification[] = "LOGIN_FAILED_NOTIFICATION";
// No object.
inline constexpr char kSignInSucceedNotification[] = "SIGN_IN_SUCCEED_NOTIFICATION";
// Failure dictionary, posted by the host through onHttpFailed.
inline constexpr char kSignInHttpFailedNotification[] = "SIGN_IN_HTTP_FAILED_NOTIFICATION";
// No object.
inline constexpr char kShopInfoGetNotification[] = "SHOP_INFO_GET_NOTIFICATION";
// Failure dictionary; code 0 when a catalogue text gave no catalogue.
inline constexpr char kShopInfoHttpFailedNotification[] = "SHOP_INFO_HTTP_FAILED_NOTIFICATION";
// Integer: the request id.
inline constexpr char kBuyItemSucceedNotification[] = "BUY_ITEM_SUCCEED_NOTIFICATION";
// Failure dictionary; code kBuyItemFailedCode from the game itself.
inline constexpr char kBuyItemFailedNotification[] = "BUY_ITEM_FAILED_NOTIFICATION";
// Integer: the request id.
inline constexpr char kUseItemSucceedNotification[] = "USE_ITEM_SUCCEED_NOTIFICATION";
// Failure dictionary; code kUseItemFailedCode from the game itself.
inline constexpr char kUseItemFailedNotification[] = "USE_ITEM_FAILED_NOTIFICATION";
// No object.
inline constexpr char kItemAmountChangeNotification[] = "ITEM_AMOUNT_CHANGE_NOTIFICATION";
// No object.
inline constexpr char kUniquePackagePaidNotification[] = "UNIQUE_PACKAGE_PAYED_NOTIFICATION";
// IntDictionary: 1 the zone name (String), 2 whether the video completed (Boolean).
inline constexpr char kUnityAdsCompleteNotification[] = "UNITY_ADS_COMPELET_NOTIFICATION";
// No object.
inline constexpr char kApplicationDidEnterBackgroundNotification[] =
    "APPLICATION_DID_ENTER_BACKGROUND_NOTIFICATION";
// No object.
inline constexpr char kApplicationWillEnterForegroundNotification[] =
    "APPLICATION_WILL_ENTER_FOREGROUND_NOTIFICATION";

// Keys of a failure dictionary.
inline constexpr int kFailureMessageKey = 1;
inline constexpr int kFailureCodeKey = 2;
inline constexpr int kFailureRequestIdKey = 3;

// Codes of the failure dictionaries the game posts itself.
inline constexpr int kBuyItemFailedCode = 10000;
inline constexpr int kUseItemFailedCode = 10001;
inline constexpr int kShopInfoFailedCode = 0;

}  // namespace zavro
