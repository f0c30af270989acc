package com.pelrin.zavro.sample;

import com.pelrin.zavro.jni.ZavroEngine;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.event.KeyAdapter;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.IntBuffer;
import javax.swing.JFrame;
import javax.swing.JPanel;
import javax.swing.Timer;
import javax.swing.WindowConstants;

/**
 * The started game in a Swing window. A timer on the event thread steps a
 * frame every 1/60 s with the time that really passed, and the frame is
 * shown scaled to the window, keeping its aspect, between black bars. The
 * mouse is touch 0, Escape the back key; iconifying the window sends the
 * game to the background, closing it stops the game. Every call into the
 * game is made on the event thread.
 */
public final class GameWindow extends JPanel {
    private static final long serialVersionUID = 1L;
    private static final int FRAME_MILLISECONDS = 1000 / 60;

    private final int width;
    private final int height;
    private final transient IntBuffer pixels;
    private final BufferedImage frame;
    private final int[] framePixels;
    private final JFrame window;
    private final Timer timer;
    private long lastStep;

    public GameWindow(int width, int height) {
        this.width = width;
        this.height = height;
        pixels = ByteBuffer.allocateDirect(4 * width * height).order(ByteOrder.nativeOrder()).asIntBuffer();
        // The game's pixels are opaque: their alpha byte is not read.
        frame = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        framePixels = ((DataBufferInt) frame.getRaster().getDataBuffer()).getData();
        setBackground(Color.BLACK);
        setPreferredSize(new Dimension(width, height));
        setFocusable(true);
        window = new JFrame("Zavro");
        window.setDefaultCloseOperation(WindowConstants.DO_NOTHING_ON_CLOSE);
        window.add(this);
        window.pack();
        window.setLocationByPlatform(true);
        timer = new Timer(FRAME_MILLISECONDS, event -> step());
        listen();
    }

    public void open() {
        window.setVisible(true);
        requestFocusInWindow();
        lastStep = System.nanoTime();
        timer.start();
    }

    /** The window the frame is shown in. */
    public JFrame window() {
        return window;
    }

    private void listen() {
        MouseAdapter mouse = new MouseAdapter() {
            @Override
            public void mousePressed(MouseEvent e) {
                float[] at = framePoint(e);
                ZavroEngine.touchBegan(0, at[0], at[1]);
            }

            @Override
            public void mouseDragged(MouseEvent e) {
                float[] at = framePoint(e);
                ZavroEngine.touchMoved(0, at[0], at[1]);
            }

            @Override
            public void mouseReleased(MouseEvent e) {
                float[] at = framePoint(e);
                ZavroEngine.touchEnded(0, at[0], at[1]);
            }
        };
        addMouseListener(mouse);
        addMouseMotionListener(mouse);
        addKeyListener(new KeyAdapter() {
            @Override
            public void keyPressed(KeyEvent e) {
                if (e.getKeyCode() == KeyEvent.VK_ESCAPE) ZavroEngine.back();
            }
        });
        window.addWindowListener(new WindowAdapter() {
            @Override
            public void windowIconified(WindowEvent e) {
                ZavroEngine.enterBackground();
            }

            @Override
            public void windowDeiconified(WindowEvent e) {
                ZavroEngine.enterForeground();
                lastStep = System.nanoTime();
            }

            @Override
            public void windowClosing(WindowEvent e) {
                close();
            }
        });
    }

    private void step() {
        long now = System.nanoTime();
        float dt = (now - lastStep) / 1e9f;
        lastStep = now;
        if (!ZavroEngine.step(dt, pixels)) {
            close();
            return;
        }
        pixels.rewind();
        pixels.get(framePixels);
        repaint();
    }

    private void close() {
        timer.stop();
        ZavroEngine.stop();
        window.dispose();
    }

    /** Where the frame is shown: x, y, width, height in the panel. */
    private int[] shownFrame() {
        double scale = Math.min((double) getWidth() / width, (double) getHeight() / height);
        int w = (int) Math.round(width * scale);
        int h = (int) Math.round(height * scale);
        return new int[] {(getWidth() - w) / 2, (getHeight() - h) / 2, w, h};
    }

    private float[] framePoint(MouseEvent e) {
        int[] shown = shownFrame();
        float x = (e.getX() - shown[0]) * (float) width / Math.max(shown[2], 1);
        float y = (e.getY() - shown[1]) * (float) height / Math.max(shown[3], 1);
        return new float[] {x, y};
    }

    @Override
    protected void paintComponent(Graphics g) {
        super.paintComponent(g);
        int[] shown = shownFrame();
        Graphics2D g2 = (Graphics2D) g;
        g2.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_BILINEAR);
        g2.drawImage(frame, shown[0], shown[1], shown[2], shown[3], null);
    }
}
