package com.pelrin.zavro.sample;

import com.pelrin.zavro.jni.ZavroEngine;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.Collections;
import java.util.List;
import javax.swing.SwingUtilities;

/**
 * A desktop host of the game: loads the game library and runs the game in
 * a window, or headless (see DesktopOptions for the command line). Exits 0
 * when done, 1 when the game cannot start or the script cannot be read,
 * 2 on a bad command line.
 */
public final class ZavroDesktop {
    private ZavroDesktop() {}

    public static void main(String[] args) throws Exception {
        DesktopOptions o;
        try {
            o = DesktopOptions.parse(args);
        } catch (IllegalArgumentException fault) {
            System.err.print("zavro-java: " + fault.getMessage() + "\n" + DesktopOptions.USAGE);
            System.exit(2);
            return;
        }
        if (o.help) {
            System.out.print(DesktopOptions.USAGE);
            return;
        }
        if (o.version) {
            System.out.println("zavro-java " + Version.NUMBER);
            return;
        }
        System.loadLibrary("zavro_jni");
        System.exit(o.headless ? runHeadless(o) : runWindow(o));
    }

    private static boolean start(DesktopOptions o) {
        try {
            if (o.level == null) {
                ZavroEngine.start(o.width, o.height, o.assets, o.store);
            } else {
                ZavroEngine.startAtLevel(o.width, o.height, o.assets, o.store, o.level);
            }
            return true;
        } catch (IllegalArgumentException | IllegalStateException fault) {
            System.err.println("zavro-java: " + fault.getMessage());
            return false;
        }
    }

    private static int runHeadless(DesktopOptions o) throws IOException {
        PlayScript script;
        try {
            List<String> lines = o.script == null ? Collections.emptyList()
                                                  : Files.readAllLines(Paths.get(o.script), StandardCharsets.UTF_8);
            script = PlayScript.parse(lines);
        } catch (IOException | IllegalArgumentException fault) {
            System.err.println("zavro-java: " + (o.script == null ? "" : o.script + ": ") + fault.getMessage());
            return 1;
        }
        if (!start(o)) return 1;
        HeadlessPlay play = new HeadlessPlay(o.width, o.height);
        try {
            play.run(script, o.frames);
            if (o.save != null) play.save(o.save);
        } finally {
            ZavroEngine.stop();
        }
        System.out.println("frames " + play.frame());
        return 0;
    }

    private static int runWindow(DesktopOptions o) throws Exception {
        final boolean[] started = {false};
        SwingUtilities.invokeAndWait(() -> {
            if (!start(o)) return;
            started[0] = true;
            new GameWindow(o.width, o.height).open();
        });
        if (!started[0]) return 1;
        // The window's close stops the game; the process ends with the last window.
        while (ZavroEngine.isStarted()) Thread.sleep(100);
        return 0;
    }
}
