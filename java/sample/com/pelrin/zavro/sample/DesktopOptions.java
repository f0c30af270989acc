package com.pelrin.zavro.sample;

import java.io.File;

/**
 * The command line of the desktop host:
 * {@code [--headless --frames N [--script FILE] [--save OUT.png]] [--assets DIR] [--store DIR]
 * [--level W-L] [--size WxH]}. The assets default to $ZAVRO_ASSETS, the store
 * folder to the game's own ($XDG_DATA_HOME/zavro, else ~/.local/share/zavro).
 */
final class DesktopOptions {
    static final String USAGE =
            "Usage: zavro-java [--assets DIR] [--store DIR] [--level W-L] [--size WxH]\n"
            + "  or:  zavro-java --headless --frames N [--script FILE] [--save OUT.png] [OPTION]...\n"
            + "  or:  zavro-java --help | --version\n"
            + "Runs the game through its JNI library: in a window (the mouse touches, Escape is\n"
            + "the back key, iconifying the window sends the game to the background), or\n"
            + "headless for N frames of 1/60 s, driven by a script of lines \"FRAME COMMAND\"\n"
            + "(tap X Y, down|move|up|cancel ID X Y, back, background, foreground, save FILE)\n"
            + "with positions in frame pixels; --save writes the last frame as a PNG.\n"
            + "  --assets  the asset folder (default $ZAVRO_ASSETS)\n"
            + "  --store   the folder of the store and the analytics log\n"
            + "            (default $XDG_DATA_HOME/zavro, else ~/.local/share/zavro)\n"
            + "  --level   start at a level's loading screen instead of the main menu\n"
            + "  --size    the frame in pixels (default 640x960)\n"
            + "  --help    this text\n"
            + "  --version the version\n";

    boolean help;
    boolean version;
    boolean headless;
    int frames;
    String script;
    String save;
    String assets = System.getenv("ZAVRO_ASSETS");
    String store = defaultStore();
    String level;
    int width = 640;
    int height = 960;

    /** Throws IllegalArgumentException naming the fault. */
    static DesktopOptions parse(String[] args) {
        DesktopOptions o = new DesktopOptions();
        for (int i = 0; i < args.length; ++i) {
            String name = args[i];
            if (name.equals("--help") || name.equals("-h")) {
                o.help = true;
                continue;
            }
            if (name.equals("--version")) {
                o.version = true;
                continue;
            }
            if (name.equals("--headless")) {
                o.headless = true;
                continue;
            }
            if (i + 1 >= args.length) throw new IllegalArgumentException(name + " needs a value");
            String value = args[++i];
            switch (name) {
                case "--frames": o.frames = positive(name, value); break;
                case "--script": o.script = value; break;
                case "--save": o.save = value; break;
                case "--assets": o.assets = value; break;
                case "--store": o.store = value; break;
                case "--level": o.level = value; break;
                case "--size": o.size(value); break;
                default: throw new IllegalArgumentException("unknown option " + name);
            }
        }
        if (o.help || o.version) return o;
        if (o.headless && o.frames == 0) throw new IllegalArgumentException("--headless needs --frames");
        if (!o.headless && (o.frames != 0 || o.script != null || o.save != null)) {
            throw new IllegalArgumentException("--frames, --script and --save go with --headless");
        }
        if (o.assets == null || o.assets.isEmpty()) {
            throw new IllegalArgumentException("name the asset folder with --assets or ZAVRO_ASSETS");
        }
        if (o.store == null) throw new IllegalArgumentException("name the store folder with --store");
        return o;
    }

    private void size(String value) {
        String[] sides = value.split("x", -1);
        if (sides.length != 2) throw new IllegalArgumentException("--size needs WxH, not " + value);
        width = positive("--size", sides[0]);
        height = positive("--size", sides[1]);
    }

    private static int positive(String name, String value) {
        try {
            int number = Integer.parseInt(value);
            if (number > 0) return number;
        } catch (NumberFormatException notANumber) {
            // named below
        }
        throw new IllegalArgumentException(name + " needs a whole number from 1, not " + value);
    }

    private static String defaultStore() {
        String data = System.getenv("XDG_DATA_HOME");
        if (data != null && !data.isEmpty()) return new File(data, "zavro").getPath();
        String home = System.getProperty("user.home");
        return home == null ? null : new File(home, ".local/share/zavro").getPath();
    }
}
