#!/usr/bin/env bash
# cmake --install into a temporary DESTDIR: every file in its place, the
# programs print the version, the game plays a level from another working
# folder with its assets found beside its bin folder, the assets are whole,
# and the desktop files pass their validators.
source "$(dirname "$0")/common.sh"

DESTDIR="$work/root" cmake --install "$build" --prefix /opt/zavro >"$work/install.log" ||
  fail "cmake --install: $(tail -5 "$work/install.log")"
prefix=$work/root/opt/zavro
libdir=$(dirname "$(find "$prefix" -name libzavro.so.1)")

icons=()
for size in 16 24 32 48 64 128 256 512; do
  icons+=("share/icons/hicolor/${size}x${size}/apps/org.zavro.Zavro.png")
done
files=(share/zavro/xml_data/LevelProperty.xml.en share/zavro/sound/click.wav include/zavro/engine/files/FileUtils.h
       include/zavro/config/Version.h share/man/man6/zavro.6.gz bin/zavro-java share/man/man6/zavro-java.6.gz share/applications/org.zavro.Zavro.desktop
       share/metainfo/org.zavro.Zavro.metainfo.xml share/doc/zavro/copyright "${icons[@]}")
for program in "${programs[@]}"; do
  files+=("bin/$program")
done
for tool in "${programs[@]:1}"; do
  files+=("share/man/man1/$tool.1.gz")
done
for file in "${files[@]}"; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
for file in libzavro.so libzavro.a cmake/Zavro/ZavroConfig.cmake cmake/Zavro/ZavroConfigVersion.cmake pkgconfig/zavro.pc; do
  [ -e "$libdir/$file" ] || fail "$file is not installed beside libzavro.so.1"
done

# An icon is a PNG of its size: the width and height of its header.
for icon in "${icons[@]}"; do
  size=${icon#share/icons/hicolor/}
  size=${size%%x*}
  header=$(od -An -tx1 -j16 -N8 "$prefix/$icon" | tr -d ' \n')
  [ "$header" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "$icon is not $size pixels square"
done
scalable=$prefix/share/icons/hicolor/scalable/apps/org.zavro.Zavro.svg
grep -q '<svg .*width="512px" height="512px"' "$scalable" 2>/dev/null || fail "no scalable icon: $scalable"

# The build's own files stay in the build: CMake's, and the sounds' work files.
leftovers=$(find "$prefix/share/zavro" -name '*.cmake' -o -name CMakeFiles -o -name '*.mid' -o -name '*.f32' \
            -o -path '*/sound/*-layer*')
[ -z "$leftovers" ] || fail "build files among the assets: $leftovers"

check_versions "${programs[@]/#/$prefix/bin/}"
play_level "$prefix/bin/zavro"

check_assets_beside "$prefix/bin/zavro" "$prefix/bin/zavro-data" "$prefix/share/zavro"
# ZAVRO_ASSETS still comes first.
if as_player ZAVRO_ASSETS="$work/nowhere" "$prefix/bin/zavro" --headless --frames 1 2>"$work/err.txt"; then
  fail "ZAVRO_ASSETS naming no folder is not heeded"
fi
grep -q "no asset folder $work/nowhere" "$work/err.txt" || fail "ZAVRO_ASSETS: $(cat "$work/err.txt")"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.zavro.Zavro.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.zavro.Zavro.metainfo.xml" || fail "appstreamcli validate"
fi
echo "installed game: all well"
