package com.pelrin.zavro.sample;

import com.pelrin.zavro.jni.ZavroEngine;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.IntBuffer;
import javax.imageio.ImageIO;

/**
 * Plays the started game without a window: frames of a fixed 1/60 s, each
 * drawn into a pixel buffer of the frame, with a script's commands sent
 * before the frames they name.
 */
public final class HeadlessPlay {
    public static final float FRAME_TIME = 1f / 60;

    private final int width;
    private final int height;
    private final IntBuffer pixels;
    private int frame;

    public HeadlessPlay(int width, int height) {
        this.width = width;
        this.height = height;
        pixels = ByteBuffer.allocateDirect(4 * width * height).order(ByteOrder.nativeOrder()).asIntBuffer();
    }

    /** The frames stepped so far. */
    public int frame() {
        return frame;
    }

    /**
     * Steps until {@code frames} frames have run, sending the script's
     * commands of each frame before it; false when the game asked to end
     * first.
     */
    public boolean run(PlayScript script, int frames) throws IOException {
        int next = 0;
        while (next < script.commands.size() && script.commands.get(next).frame < frame) ++next;
        for (; frame < frames; ++frame) {
            for (; next < script.commands.size() && script.commands.get(next).frame == frame; ++next) {
                send(script.commands.get(next));
            }
            if (!ZavroEngine.step(FRAME_TIME, pixels)) {
                ++frame;
                return false;
            }
        }
        return true;
    }

    /** The pixel at (x, y) of the last frame, as 0xAARRGGBB. */
    public int pixel(int x, int y) {
        return pixels.get(y * width + x);
    }

    public void save(String file) throws IOException {
        BufferedImage picture = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) picture.setRGB(x, y, pixel(x, y));
        }
        if (!ImageIO.write(picture, "png", new File(file))) throw new IOException("cannot write " + file);
    }

    private void send(PlayScript.Command c) throws IOException {
        switch (c.kind) {
            case TAP:
                ZavroEngine.touchBegan(c.id, c.x, c.y);
                ZavroEngine.touchEnded(c.id, c.x, c.y);
                break;
            case DOWN: ZavroEngine.touchBegan(c.id, c.x, c.y); break;
            case MOVE: ZavroEngine.touchMoved(c.id, c.x, c.y); break;
            case UP: ZavroEngine.touchEnded(c.id, c.x, c.y); break;
            case CANCEL: ZavroEngine.touchCancelled(c.id, c.x, c.y); break;
            case BACK: ZavroEngine.back(); break;
            case BACKGROUND: ZavroEngine.enterBackground(); break;
            case FOREGROUND: ZavroEngine.enterForeground(); break;
            case SAVE: save(c.file); break;
        }
    }
}
