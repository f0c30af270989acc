package com.pelrin.zavro.jni;

/**
 * Loads the game library the way a host application does and calls every
 * native method once, null strings included: a method the library does not
 * export ends the program with an UnsatisfiedLinkError.
 */
public final class NativeLibraryCheck {
    private NativeLibraryCheck() {}

    public static void main(String[] args) {
        System.loadLibrary("zavro_jni");
        ZavroCallNative.onLoginSucceed("token", 0, null);
        ZavroCallNative.onSignInSucceed("not json");
        ZavroCallNative.onHttpFailed("LOGIN_FAILED_NOTIFICATION", null, -1, 0);
        ZavroCallNative.onUnityVideoCompelet("zone", true);
        ZavroCallNative.onShopInfoGet("{}");
        ZavroCallNative.onBuyItemsSucceed(false, null, 30, 1);
        ZavroCallNative.setUserBag("10001=3&");
        ZavroCallNative.onUseItemSucceed(true, null, 2);
        System.out.println("every native method is linked");
    }
}
