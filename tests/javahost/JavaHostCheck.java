package com.pelrin.zavro.javahost;

import com.pelrin.zavro.jni.ZavroCallJava;
import com.pelrin.zavro.jni.ZavroCallNative;
import com.pelrin.zavro.jni.ZavroEngine;
import com.pelrin.zavro.sample.GameWindow;
import com.pelrin.zavro.sample.HeadlessPlay;
import com.pelrin.zavro.sample.PlayScript;
import java.awt.Point;
import java.awt.Robot;
import java.awt.event.InputEvent;
import java.awt.event.WindowEvent;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.Buffer;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.IntBuffer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.IntPredicate;
import javax.swing.JFrame;
import javax.swing.SwingUtilities;

/**
 * The game hosted by a Java program through its JNI library, as an app would
 * host it. Run as {@code JavaHostCheck CASE ASSETS WORK_DIR ZAVRO_DATA}: each
 * case plays in a fresh folder under WORK_DIR and exits 1 naming the first
 * check that failed.
 */
public final class JavaHostCheck {
    private static final int WIDTH = 640;
    private static final int HEIGHT = 960;

    // The proven play of level 1-1 in design units (the 640 x 960 canvas,
    // origin top-left): ten taps on the story dialog, then two shots on the
    // attack button, at the frames a headless zavro run takes them.
    private static final int[][] LEVEL_1_1_TAPS = {
        {43, 320, 480}, {74, 320, 480}, {105, 320, 480}, {136, 320, 480}, {167, 320, 480},
        {198, 320, 480}, {229, 320, 480}, {260, 320, 480}, {291, 320, 480}, {322, 320, 480},
        {452, 530, 868}, {505, 530, 868},
    };
    // The battle's result comes at frame 675.
    private static final int LEVEL_1_1_FRAMES = 700;

    // A host catalogue of one entry, and the bag the host holds.
    private static final int HOST_LUCKY_ID = 40;
    private static final String HOST_CATALOGUE =
            "{\"shop\":[{\"id\":" + HOST_LUCKY_ID + ",\"name\":\"seven\",\"price\":1.0,\"description\":\"seven\","
            + "\"tag\":\"short\",\"type\":\"consumable\",\"content\":[{\"objectId\":\"10002\",\"count\":7}]}]}";
    private static final String HOST_BAG = "10001=3&";

    private final String assets;
    private final Path work;
    private final String zavroData;

    private JavaHostCheck(String assets, Path work, String zavroData) {
        this.assets = assets;
        this.work = work;
        this.zavroData = zavroData;
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 4) {
            System.err.println("usage: JavaHostCheck CASE ASSETS WORK_DIR ZAVRO_DATA");
            System.exit(2);
        }
        System.loadLibrary("zavro_jni");
        Path work = Paths.get(args[2], args[0]);
        deleteTree(work);
        Files.createDirectories(work);
        JavaHostCheck check = new JavaHostCheck(args[1], work, args[3]);
        String failure = null;
        try {
            switch (args[0]) {
                case "plays-level": check.playsLevel(); break;
                case "credits-callbacks-from-another-thread": check.creditsCallbacksFromAnotherThread(); break;
                case "keeps-progress-over-a-restart": check.keepsProgressOverARestart(); break;
                case "refuses-garbage": check.refusesGarbage(); break;
                case "refuses-a-call-from-inside-its-own": check.refusesACallFromInsideItsOwn(); break;
                case "shows-the-game-in-a-window": check.showsTheGameInAWindow(); break;
                default: throw new IllegalArgumentException("no case " + args[0]);
            }
        } catch (AssertionError failed) {
            failure = failed.getMessage();
        } finally {
            ZavroEngine.stop();
        }
        if (failure != null) {
            System.err.println("FAILED: " + failure);
            System.exit(1);
        }
        System.out.println("passed");
    }

    // Level 1-1 played to its result through JNI, at two frame sizes: the
    // touches come in frame pixels, so the smaller frame proves they are
    // mapped onto the canvas as the frame is.
    private void playsLevel() throws IOException {
        for (int[] size : new int[][] {{WIDTH, HEIGHT}, {WIDTH * 3 / 4, HEIGHT * 3 / 4}}) {
            int width = size[0];
            int height = size[1];
            float scale = (float) width / WIDTH;
            String store = work.resolve(width + "x" + height).toString();
            List<String> lines = new ArrayList<>();
            for (int[] tap : LEVEL_1_1_TAPS) lines.add(tap[0] + " tap " + tap[1] * scale + " " + tap[2] * scale);
            ZavroEngine.startAtLevel(width, height, assets, store, "1-1");
            HeadlessPlay play = new HeadlessPlay(width, height);
            expect(play.run(PlayScript.parse(lines), LEVEL_1_1_FRAMES), "the game went on to the end of the play");
            // The attack button's green face, left of its leaf, opaque.
            int attack = play.pixel(Math.round(495 * scale), Math.round(868 * scale));
            int red = attack >> 16 & 0xff;
            int green = attack >> 8 & 0xff;
            int blue = attack & 0xff;
            expect(attack >>> 24 == 0xff && green > red + 40 && green > blue + 40,
                   "the attack button is drawn green at " + width + " x " + height + ": "
                   + Integer.toHexString(attack));
            ZavroEngine.stop();
            String analytics = read(Paths.get(store, "analytics.jsonl"));
            expect(analytics.contains("\"event\":\"completed\",\"mission\":\" 1 1\""),
                   "the analytics log in the store folder has 1-1 completed: " + analytics);
        }
    }

    // The host's answers come on a thread of their own while the frames run
    // on this one: all are applied by the next frame, in their order (the
    // catalogue before the purchase of its entry); one that comes after the
    // last frame waits for a frame, and the stop applies it; one after the
    // stop waits for the next start.
    private void creditsCallbacksFromAnotherThread() throws Exception {
        String store = work.toString();
        ZavroEngine.start(WIDTH, HEIGHT, assets, store);
        IntBuffer pixels = framePixels(WIDTH, HEIGHT);
        for (int i = 0; i < 30; ++i) ZavroEngine.step(HeadlessPlay.FRAME_TIME, pixels);
        AtomicReference<Throwable> failed = new AtomicReference<>();
        Thread network = new Thread(() -> {
            try {
                ZavroCallNative.onShopInfoGet(HOST_CATALOGUE);
                ZavroCallNative.setUserBag(HOST_BAG);
                ZavroCallNative.onBuyItemsSucceed(true, "", HOST_LUCKY_ID, 1);
            } catch (Throwable t) {
                failed.set(t);
            }
        });
        network.start();
        // Frames go on meanwhile; whichever the answers come before is theirs.
        while (network.isAlive()) ZavroEngine.step(HeadlessPlay.FRAME_TIME, pixels);
        network.join();
        expect(failed.get() == null, "the callbacks were taken: " + failed.get());
        ZavroEngine.step(HeadlessPlay.FRAME_TIME, pixels);
        String credited = "{\"10001\":3,\"10002\":7,\"10007\":0}";
        expect(bag(store).equals(credited), "the bag " + credited + " after the next frame, not " + bag(store));

        // An answer after the last frame is applied when the game stops.
        Thread late = new Thread(() -> ZavroCallNative.onBuyItemsSucceed(true, "", HOST_LUCKY_ID, 2));
        late.start();
        late.join();
        expect(bag(store).equals(credited), "nothing is credited before a frame: " + bag(store));
        ZavroEngine.stop();
        String afterStop = "{\"10001\":3,\"10002\":14,\"10007\":0}";
        expect(bag(store).equals(afterStop), "the stop credits the last purchase: " + bag(store));

        // Once the game is gone, an answer, even on the thread that ran its
        // frames, waits for the next start instead of reaching into the store.
        ZavroCallNative.setUserBag("10004=9&");
        expect(bag(store).equals(afterStop), "nothing is stored after the stop: " + bag(store));
    }

    // A second start in the same process reads what the first left in the
    // store: the bag of the first run grows by the purchase of the second.
    private void keepsProgressOverARestart() throws Exception {
        String store = work.toString();
        ZavroEngine.start(WIDTH, HEIGHT, assets, store);
        fromAnotherThread(() -> ZavroCallNative.setUserBag(HOST_BAG));
        ZavroEngine.step(HeadlessPlay.FRAME_TIME, null);
        ZavroEngine.stop();
        expect(bag(store).equals("{\"10001\":3}"), "the first run stored the bag: " + bag(store));

        ZavroEngine.start(WIDTH, HEIGHT, assets, store);
        IntBuffer pixels = framePixels(WIDTH, HEIGHT);
        for (int i = 0; i < 10; ++i) ZavroEngine.step(HeadlessPlay.FRAME_TIME, pixels);
        fromAnotherThread(() -> ZavroCallNative.onBuyItemsSucceed(true, "", 13, 1));
        ZavroEngine.step(HeadlessPlay.FRAME_TIME, pixels);
        ZavroEngine.stop();
        // Lucky 13 of the built-in catalogue holds three aiming lines.
        expect(bag(store).equals("{\"10001\":6,\"10007\":0}"), "the second run added to the first one's bag: " + bag(store));
    }

    // The story dialog of 1-1 asks the host how long its text is, inside a
    // step; a host that stops the game from inside that call is refused, and
    // the game goes on.
    private void refusesACallFromInsideItsOwn() {
        ZavroEngine.startAtLevel(WIDTH, HEIGHT, assets, work.toString(), "1-1");
        AtomicInteger refused = new AtomicInteger();
        ZavroCallJava.setOnCall(() -> {
            try {
                ZavroEngine.stop();
            } catch (IllegalStateException expected) {
                refused.incrementAndGet();
            }
        });
        ZavroCallJava.takeCalls();
        for (int i = 0; i < 90; ++i) ZavroEngine.step(HeadlessPlay.FRAME_TIME, null);
        ZavroCallJava.setOnCall(null);
        String[] calls = ZavroCallJava.takeCalls();
        expect(calls.length > 0 && calls[0].startsWith("getUTF8Stringlength|"),
               "the dialog asked the host: " + Arrays.toString(calls));
        expect(refused.get() == calls.length, refused.get() + " of " + calls.length + " stops were refused");
        expect(ZavroEngine.isStarted() && ZavroEngine.step(HeadlessPlay.FRAME_TIME, null), "the game goes on");
    }

    // The desktop host's Swing window on a display: the main menu shown,
    // then, in a window twice as wide, a click on its play button mapped
    // through the black bars onto the frame; closing the window stops the
    // game. Read back from the screen.
    private void showsTheGameInAWindow() throws Exception {
        String store = work.toString();
        AtomicReference<GameWindow> shown = new AtomicReference<>();
        SwingUtilities.invokeAndWait(() -> {
            ZavroEngine.start(WIDTH, HEIGHT, assets, store);
            shown.set(new GameWindow(WIDTH, HEIGHT));
            shown.get().open();
        });
        JFrame window = shown.get().window();
        Robot robot = new Robot();
        // The play button's green, right of its title.
        Point play = new Point(450, 600);
        IntPredicate green = argb -> (argb >> 8 & 0xff) > (argb >> 16 & 0xff) + 60;
        expect(waitFor(robot, shown.get(), play, green), "the main menu's play button is shown");

        SwingUtilities.invokeAndWait(() -> window.setSize(window.getWidth() + WIDTH, window.getHeight()));
        Point barred = new Point(play.x + WIDTH / 2, play.y);
        expect(waitFor(robot, shown.get(), barred, green), "the frame is shown between bars in a wider window");
        expect(waitFor(robot, shown.get(), new Point(WIDTH / 4, HEIGHT / 2), argb -> (argb & 0xffffff) == 0),
               "the bars are black");
        Point click = screenPoint(shown.get(), barred);
        robot.mouseMove(click.x, click.y);
        robot.mousePress(InputEvent.BUTTON1_DOWN_MASK);
        robot.mouseRelease(InputEvent.BUTTON1_DOWN_MASK);
        expect(waitFor(robot, shown.get(), barred, green.negate()), "the click on play leaves the main menu");

        SwingUtilities.invokeAndWait(() -> window.dispatchEvent(new WindowEvent(window, WindowEvent.WINDOW_CLOSING)));
        expect(!ZavroEngine.isStarted(), "closing the window stops the game");
        expect(Files.exists(Paths.get(store, "settings.db")), "the store is in the store folder");
    }

    private static Point screenPoint(GameWindow panel, Point at) throws Exception {
        AtomicReference<Point> origin = new AtomicReference<>();
        SwingUtilities.invokeAndWait(() -> origin.set(panel.getLocationOnScreen()));
        return new Point(origin.get().x + at.x, origin.get().y + at.y);
    }

    // Whether the screen at a point of the panel comes to pass the check
    // within ten seconds.
    private static boolean waitFor(Robot robot, GameWindow panel, Point at, IntPredicate check) throws Exception {
        long end = System.nanoTime() + 10_000_000_000L;
        while (System.nanoTime() < end) {
            Point p = screenPoint(panel, at);
            if (check.test(robot.getPixelColor(p.x, p.y).getRGB())) return true;
            Thread.sleep(50);
        }
        return false;
    }

    private interface Call {
        void run();
    }

    private static final class Case {
        final String name;
        final Class<? extends Throwable> thrown;  // null: nothing
        final Call call;
        final String says;  // null: any message

        Case(String name, Class<? extends Throwable> thrown, Call call) {
            this(name, thrown, call, null);
        }

        Case(String name, Class<? extends Throwable> thrown, Call call, String says) {
            this.name = name;
            this.thrown = thrown;
            this.call = call;
            this.says = says;
        }
    }

    // Garbage from Java is a clear Java exception, never a crash, and no
    // pixel lands outside the buffer.
    private void refusesGarbage() throws IOException {
        String store = work.resolve("store").toString();
        String missing = work.resolve("no such folder \uD83D\uDE00").toString();
        String aFile = Files.write(work.resolve("a file"), new byte[] {1}).toString();
        float dt = HeadlessPlay.FRAME_TIME;
        Class<IllegalStateException> state = IllegalStateException.class;
        Class<IllegalArgumentException> argument = IllegalArgumentException.class;
        Class<NullPointerException> nothing = NullPointerException.class;
        List<Case> beforeStart = Arrays.asList(
            new Case("a step", state, () -> ZavroEngine.step(dt, null)),
            new Case("a touch", state, () -> ZavroEngine.touchBegan(0, 1, 1)),
            new Case("the back key", state, ZavroEngine::back),
            new Case("the background", state, ZavroEngine::enterBackground),
            new Case("the foreground", state, ZavroEngine::enterForeground),
            new Case("a stop", null, ZavroEngine::stop),
            new Case("no width", argument, () -> ZavroEngine.start(0, HEIGHT, assets, store)),
            new Case("a negative height", argument, () -> ZavroEngine.start(WIDTH, -1, assets, store)),
            new Case("a frame beyond any screen", argument, () -> ZavroEngine.start(1 << 20, 1 << 20, assets, store)),
            new Case("null assets", nothing, () -> ZavroEngine.start(WIDTH, HEIGHT, null, store)),
            new Case("a null store", nothing, () -> ZavroEngine.start(WIDTH, HEIGHT, assets, null)),
            new Case("missing assets", argument, () -> ZavroEngine.start(WIDTH, HEIGHT, missing, store),
                     "no asset folder " + missing),
            new Case("a store folder that is a file", argument,
                     () -> ZavroEngine.start(WIDTH, HEIGHT, assets, aFile)),
            new Case("a store folder below a file", argument,
                     () -> ZavroEngine.start(WIDTH, HEIGHT, assets, aFile + "/store")),
            new Case("a null level", nothing, () -> ZavroEngine.startAtLevel(WIDTH, HEIGHT, assets, store, null)),
            new Case("no level", argument, () -> ZavroEngine.startAtLevel(WIDTH, HEIGHT, assets, store, "one")),
            new Case("an unknown level", argument,
                     () -> ZavroEngine.startAtLevel(WIDTH, HEIGHT, assets, store, "9-99"), "no level 9-99"));
        for (Case c : beforeStart) expectThrows(c);
        expect(!ZavroEngine.isStarted(), "no start took");

        ZavroEngine.start(WIDTH, HEIGHT, assets, store);
        int frameBytes = 4 * WIDTH * HEIGHT;
        ByteBuffer fence = ByteBuffer.allocateDirect(frameBytes + 8);
        for (int i = 0; i < fence.capacity(); ++i) fence.put(i, (byte) 0x5a);
        // Four bytes short of a frame, between fences of four bytes.
        Buffer short1 = fence.duplicate().position(4).limit(frameBytes).slice();
        Buffer shortInts = ByteBuffer.allocateDirect(frameBytes).order(ByteOrder.nativeOrder())
                                     .asIntBuffer().position(1).slice();
        List<Case> running = Arrays.asList(
            new Case("a second start", state, () -> ZavroEngine.start(WIDTH, HEIGHT, assets, store)),
            new Case("a heap buffer", argument, () -> ZavroEngine.step(dt, IntBuffer.allocate(WIDTH * HEIGHT))),
            new Case("a buffer a pixel short", argument, () -> ZavroEngine.step(dt, shortInts)),
            new Case("bytes short of a frame", argument, () -> ZavroEngine.step(dt, short1)),
            new Case("a read-only buffer", argument,
                     () -> ZavroEngine.step(dt, ByteBuffer.allocateDirect(frameBytes).asReadOnlyBuffer())),
            new Case("ints in the other byte order", argument,
                     () -> ZavroEngine.step(dt, ByteBuffer.allocateDirect(frameBytes).order(otherOrder())
                                                          .asIntBuffer())),
            new Case("a buffer of longs", argument,
                     () -> ZavroEngine.step(dt, ByteBuffer.allocateDirect(frameBytes).asLongBuffer())),
            new Case("a touch nowhere", argument, () -> ZavroEngine.touchMoved(0, Float.NaN, 3)),
            new Case("an endless touch", argument, () -> ZavroEngine.touchEnded(0, 3, Float.POSITIVE_INFINITY)),
            new Case("a time of no number", null, () -> ZavroEngine.step(Float.NaN, null)),
            new Case("a time running back", null, () -> ZavroEngine.step(-5, null)),
            new Case("a touch outside the frame", null, () -> ZavroEngine.touchBegan(7, -100, 5000)),
            new Case("a frame of bytes", null, () -> ZavroEngine.step(dt, ByteBuffer.allocateDirect(frameBytes))),
            new Case("the background twice", null, () -> {
                ZavroEngine.enterBackground();
                ZavroEngine.enterBackground();
                ZavroEngine.step(dt, null);
                ZavroEngine.enterForeground();
                ZavroEngine.enterForeground();
            }));
        for (Case c : running) expectThrows(c);
        for (int i = 0; i < fence.capacity(); ++i) {
            expect(fence.get(i) == 0x5a, "nothing was written into a buffer too short, byte " + i);
        }
        expect(ZavroEngine.step(dt, null), "the game goes on after the garbage");
        ZavroEngine.stop();
        expect(!ZavroEngine.isStarted(), "stopped");
        expectThrows(new Case("a step after the stop", state, () -> ZavroEngine.step(dt, null)));
        expectThrows(new Case("a second stop", null, ZavroEngine::stop));
    }

    private static ByteOrder otherOrder() {
        return ByteOrder.nativeOrder() == ByteOrder.LITTLE_ENDIAN ? ByteOrder.BIG_ENDIAN : ByteOrder.LITTLE_ENDIAN;
    }

    private static void expectThrows(Case c) {
        Throwable thrown = null;
        try {
            c.call.run();
        } catch (RuntimeException e) {
            thrown = e;
        }
        if (c.thrown == null) {
            expect(thrown == null, c.name + " is taken, not refused with " + thrown);
            return;
        }
        expect(c.thrown.isInstance(thrown), c.name + " throws " + c.thrown.getSimpleName() + ", not " + thrown);
        expect(thrown.getMessage() != null && !thrown.getMessage().isEmpty(), c.name + " says why");
        if (c.says != null) {
            expect(thrown.getMessage().equals(c.says), c.name + " says \"" + c.says + "\", not \"" + thrown.getMessage() + "\"");
        }
    }

    private static void fromAnotherThread(Runnable call) throws InterruptedException {
        Thread thread = new Thread(call);
        thread.start();
        thread.join();
    }

    private static IntBuffer framePixels(int width, int height) {
        return ByteBuffer.allocateDirect(4 * width * height).order(ByteOrder.nativeOrder()).asIntBuffer();
    }

    // The stored bag as zavro-data reads it.
    private String bag(String store) throws IOException, InterruptedException {
        Process tool = new ProcessBuilder(zavroData, "bag", Paths.get(store, "settings.db").toString())
                               .redirectErrorStream(true).start();
        String out;
        try (InputStream in = tool.getInputStream()) {
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            in.transferTo(bytes);
            out = bytes.toString(StandardCharsets.UTF_8).trim();
        }
        int status = tool.waitFor();
        expect(status == 0, "zavro-data bag exits 0, not " + status + ": " + out);
        return out;
    }

    private static String read(Path file) throws IOException {
        return Files.exists(file) ? new String(Files.readAllBytes(file), StandardCharsets.UTF_8) : "";
    }

    private static void expect(boolean holds, String what) {
        if (!holds) throw new AssertionError(what);
    }

    private static void deleteTree(Path root) throws IOException {
        if (!Files.exists(root)) return;
        try (var paths = Files.walk(root)) {
            for (Path p : (Iterable<Path>) paths.sorted((a, b) -> b.compareTo(a))::iterator) Files.delete(p);
        }
    }
}
