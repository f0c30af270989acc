package com.pelrin.zavro.jni;

/**
 * The host's answers to the game: native methods of the game library
 * (libzavro_jni), which the host loads before it calls any of them. The
 * game applies an answer made on another thread than its frame loop at the
 * start of its next frame; one made while no game runs (before the first
 * frame, after a stop) waits for the first frame of the next start.
 */
public final class ZavroCallNative {
    private ZavroCallNative() {}

    /** The second argument is not read. */
    public static native void onLoginSucceed(String token, int unused, String userName);

    /** The server check-in, with the bag under "itemsRemaining". */
    public static native void onSignInSucceed(String json);

    /** Posts a failure under the game's notification of that name. */
    public static native void onHttpFailed(String notification, String message, int code, int requestId);

    public static native void onUnityVideoCompelet(String zone, boolean completed);

    /** A shop catalogue, replacing the game's. */
    public static native void onShopInfoGet(String json);

    /** The outcome of BuyItems, with its lucky id and request id; the string is not read. */
    public static native void onBuyItemsSucceed(boolean success, String unused, int luckyId, int requestId);

    /** The whole bag as an item map string ("10001=3&10005=1&"). */
    public static native void setUserBag(String items);

    /** The outcome of an item use, with the whole bag as an item map string. */
    public static native void onUseItemSucceed(boolean success, String items, int requestId);
}
