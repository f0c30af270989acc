package com.pelrin.zavro.jni;

import java.util.ArrayList;
import java.util.List;

/**
 * A stand-in host for tests. It has the static methods the game calls, each
 * recording its call as one line, the method name and then its arguments,
 * separated by "|"; it answers only when a test asks, through the native
 * callbacks, as a real host would once its work is done.
 */
public final class ZavroCallJava {
    private static final List<String> calls = new ArrayList<>();
    private static boolean failing;
    private static Runnable onCall;
    private static int lastLuckyId;
    private static int lastRequestId;

    private ZavroCallJava() {}

    public static void WeiboLogout() {
        record("WeiboLogout");
    }

    public static int getUTF8Stringlength(String text) {
        record("getUTF8Stringlength", text);
        return text.codePointCount(0, text.length());
    }

    /** {@code count} characters (code points) from character {@code start}. */
    public static String getUTF8Substring(String text, int start, int count) {
        record("getUTF8Substring", text, Integer.toString(start), Integer.toString(count));
        int length = text.codePointCount(0, text.length());
        int from = Math.min(Math.max(start, 0), length);
        int to = from + Math.min(Math.max(count, 0), length - from);
        return text.substring(text.offsetByCodePoints(0, from), text.offsetByCodePoints(0, to));
    }

    public static void BuyItems(String token, int luckyId, String items, int requestId) {
        record("BuyItems", token, Integer.toString(luckyId), items, Integer.toString(requestId));
        synchronized (ZavroCallJava.class) {
            lastLuckyId = luckyId;
            lastRequestId = requestId;
        }
    }

    /** The calls recorded since the last time, oldest first. */
    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /** While on, every call from the game throws, as a broken host would. */
    public static synchronized void setFailing(boolean on) {
        failing = on;
    }

    /**
     * Runs {@code call} on every call from the game, on the game's thread,
     * before the call is recorded, as a host that calls back into the game
     * from inside one of its calls would; null for none.
     */
    public static synchronized void setOnCall(Runnable call) {
        onCall = call;
    }

    /** Answers the last BuyItems with its lucky id and request id. */
    public static void answerLastPurchase(boolean success) {
        int luckyId;
        int requestId;
        synchronized (ZavroCallJava.class) {
            luckyId = lastLuckyId;
            requestId = lastRequestId;
        }
        ZavroCallNative.onBuyItemsSucceed(success, "", luckyId, requestId);
    }

    /** Sends a whole bag from a thread of its own, as a network answer would come. */
    public static void setUserBagFromOtherThread(String items) throws InterruptedException {
        Thread answer = new Thread(() -> ZavroCallNative.setUserBag(items));
        answer.start();
        answer.join();
    }

    private static void record(String method, String... arguments) {
        Runnable call;
        synchronized (ZavroCallJava.class) {
            call = onCall;
        }
        if (call != null) call.run();
        StringBuilder line = new StringBuilder(method);
        for (String argument : arguments) {
            line.append('|').append(argument);
        }
        synchronized (ZavroCallJava.class) {
            if (failing) {
                throw new IllegalStateException(method + " failed on purpose");
            }
            calls.add(line.toString());
        }
    }
}
