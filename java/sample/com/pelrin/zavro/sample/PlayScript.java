package com.pelrin.zavro.sample;

import java.util.ArrayList;
import java.util.Collections;
import java.util.Comparator;
import java.util.List;

/**
 * A headless play's script: one command a line, "FRAME COMMAND ARGS", run
 * before that frame (counted from 0), lines of the same frame in their
 * order. Positions are frame pixels. Blank lines and lines from "#" on are
 * skipped.
 *
 * <pre>
 *   43 tap 320 480          began and ended at once, touch id 0
 *   50 down 1 100 200       down|move|up|cancel ID X Y
 *   60 back
 *   70 background           and foreground
 *   80 save frame.png       the frame as drawn by the frames before
 * </pre>
 */
public final class PlayScript {
    enum Kind { TAP, DOWN, MOVE, UP, CANCEL, BACK, BACKGROUND, FOREGROUND, SAVE }

    static final class Command {
        final int frame;
        final Kind kind;
        final int id;
        final float x;
        final float y;
        final String file;

        Command(int frame, Kind kind, int id, float x, float y, String file) {
            this.frame = frame;
            this.kind = kind;
            this.id = id;
            this.x = x;
            this.y = y;
            this.file = file;
        }
    }

    final List<Command> commands;

    private PlayScript(List<Command> commands) {
        this.commands = Collections.unmodifiableList(commands);
    }

    /** Throws IllegalArgumentException naming the line and its fault. */
    public static PlayScript parse(List<String> lines) {
        List<Command> commands = new ArrayList<>();
        for (int i = 0; i < lines.size(); ++i) {
            String line = lines.get(i);
            int comment = line.indexOf('#');
            if (comment >= 0) line = line.substring(0, comment);
            line = line.trim();
            if (line.isEmpty()) continue;
            try {
                commands.add(command(line.split("\\s+")));
            } catch (IllegalArgumentException fault) {
                throw new IllegalArgumentException("line " + (i + 1) + ": " + fault.getMessage());
            }
        }
        // A stable sort: the lines of one frame keep their order.
        commands.sort(Comparator.comparingInt(c -> c.frame));
        return new PlayScript(commands);
    }

    private static Command command(String[] words) {
        int frame = number(words[0], "a frame");
        if (frame < 0) throw new IllegalArgumentException("a frame counts from 0, not " + words[0]);
        if (words.length < 2) throw new IllegalArgumentException("a command follows the frame");
        Kind kind;
        try {
            kind = Kind.valueOf(words[1].toUpperCase(java.util.Locale.ROOT));
        } catch (IllegalArgumentException unknown) {
            throw new IllegalArgumentException("unknown command " + words[1]);
        }
        switch (kind) {
            case TAP:
                arguments(words, 2);
                return new Command(frame, kind, 0, position(words[2]), position(words[3]), null);
            case DOWN:
            case MOVE:
            case UP:
            case CANCEL:
                arguments(words, 3);
                return new Command(frame, kind, number(words[2], "a touch id"), position(words[3]),
                                   position(words[4]), null);
            case SAVE:
                arguments(words, 1);
                return new Command(frame, kind, 0, 0, 0, words[2]);
            default:
                arguments(words, 0);
                return new Command(frame, kind, 0, 0, 0, null);
        }
    }

    private static void arguments(String[] words, int count) {
        if (words.length != count + 2) {
            throw new IllegalArgumentException(words[1] + " takes " + count + " argument" + (count == 1 ? "" : "s"));
        }
    }

    private static int number(String word, String what) {
        try {
            return Integer.parseInt(word);
        } catch (NumberFormatException notANumber) {
            throw new IllegalArgumentException(what + " is a whole number, not " + word);
        }
    }

    private static float position(String word) {
        try {
            float value = Float.parseFloat(word);
            if (Float.isFinite(value)) return value;
        } catch (NumberFormatException notANumber) {
            // named below
        }
        throw new IllegalArgumentException("a position is a number, not " + word);
    }
}
