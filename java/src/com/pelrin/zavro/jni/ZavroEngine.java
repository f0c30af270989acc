package com.pelrin.zavro.jni;

/**
 * The whole game, run by the host application: native methods of the game
 * library (libzavro_jni), which the host loads before it calls any of them.
 *
 * <p>The host starts the game with its frame size in pixels, the asset
 * folder and a folder of its own for the player's store (settings.db) and
 * the analytics log (analytics.jsonl); it then steps one frame at a time
 * with the frame's time and a direct buffer the frame is drawn into, passes
 * touches, the back key and the trips to the background as they happen, and
 * stops the game when it goes away. There is one game a process.
 *
 * <p>A frame is width x height pixels, rows from the top, each an int
 * 0xAARRGGBB (opaque): an {@link java.nio.IntBuffer} in the machine's byte
 * order ({@code ByteBuffer.allocateDirect(4 * width * height)
 * .order(ByteOrder.nativeOrder()).asIntBuffer()}) holds it as
 * {@code BufferedImage.TYPE_INT_ARGB} and Android's ARGB ints do; a
 * {@link java.nio.ByteBuffer} gets the same ints in the machine's byte
 * order. The frame is written from the buffer's start, whatever its
 * position.
 *
 * <p>Calls from several threads wait for each other; the game's own frame
 * loop is the thread that calls {@link #step}, and the host's answers
 * ({@link ZavroCallNative}) made on any other thread are applied at the
 * start of the next step. A call made while another is under way on the
 * same thread (from a host callback the game made during a step) throws
 * IllegalStateException. Missing arguments throw NullPointerException, bad
 * ones IllegalArgumentException, and every call but the starts,
 * {@link #stop} and {@link #isStarted} throws IllegalStateException while no
 * game runs. See java/README.md for the threads of an Android host.
 */
public final class ZavroEngine {
    private ZavroEngine() {}

    /**
     * Starts the game at its main menu. Throws IllegalArgumentException,
     * saying why, when the game cannot start from these arguments (a frame of
     * no pixels, no asset folder, a store folder that cannot be made, no font
     * for the labels) and IllegalStateException when a game runs already.
     */
    public static native void start(int width, int height, String assets, String storeDir);

    /** As {@link #start}, straight into a level's loading screen ("1-1"). */
    public static native void startAtLevel(int width, int height, String assets, String storeDir, String level);

    /**
     * Runs one frame of {@code dt} seconds (garbage counts as 0, more than a
     * tenth of a second as that) and draws it into {@code pixels}, a
     * direct, writable IntBuffer or ByteBuffer of at least a frame, or not at
     * all when it is null. In the background no time passes and the last
     * frame is drawn again. False once the game has asked to end (the player
     * left from the main menu): the host then stops it and closes.
     */
    public static native boolean step(float dt, java.nio.Buffer pixels);

    /** A touch at a frame pixel (origin top-left); it reaches the game at the next step. */
    public static native void touchBegan(int id, float x, float y);

    public static native void touchMoved(int id, float x, float y);

    public static native void touchEnded(int id, float x, float y);

    public static native void touchCancelled(int id, float x, float y);

    /** The back key: closes the panel on top, else goes back one screen. */
    public static native void back();

    /** The app went to the background: the game pauses and its store is written out. */
    public static native void enterBackground();

    public static native void enterForeground();

    /**
     * Applies the host's last answers, ends the game and writes its store
     * out. Nothing happens when no game runs.
     */
    public static native void stop();

    public static native boolean isStarted();
}
