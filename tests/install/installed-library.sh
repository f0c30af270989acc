#!/usr/bin/env bash
# A small program built against the installed library, through its CMake
# package (shared and static) and through zavro.pc: each reads the installed
# level catalogue (encrypted, so the data key and the crypto come along).
# And a Java host on the installed JNI library and jars: zavro-java draws
# the game headless from another folder.
source "$(dirname "$0")/common.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install: $(tail -5 "$work/install.log")"
libdir=$(dirname "$(find "$prefix" -name libzavro.so.1)")
expected="$version 100"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$(dirname "$0")/consumer" -B "$work/consumer" "${generator[@]}" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/configure.log" 2>&1 ||
  fail "find_package(Zavro): $(tail -20 "$work/configure.log")"
cmake --build "$work/consumer" >"$work/build.log" 2>&1 || fail "building against the package: $(tail -20 "$work/build.log")"
for program in levels_shared levels_static; do
  out=$("$work/consumer/$program" "$prefix/share/zavro") || fail "$program exits $?"
  [ "$out" = "$expected" ] || fail "$program prints '$out', not '$expected'"
done
# ldd's lines are taken whole before they are searched: grep -q stops reading
# at its first match, and the pipe's early end would fail the pipeline.
shared_libraries=$(ldd "$work/consumer/levels_shared")
static_libraries=$(ldd "$work/consumer/levels_static")
grep -q "$libdir/libzavro.so.1" <<<"$shared_libraries" || fail "levels_shared does not load the installed libzavro.so.1"
if grep -q libzavro <<<"$static_libraries"; then
  fail "levels_static loads libzavro"
fi

export PKG_CONFIG_PATH=$libdir/pkgconfig
[ "$(pkg-config --modversion zavro)" = "$version" ] || fail "zavro.pc gives version $(pkg-config --modversion zavro)"
# shellcheck disable=SC2046
c++ -o "$work/levels_pc" "$(dirname "$0")/consumer/levels.cpp" $(pkg-config --cflags --libs zavro) 2>"$work/pc.log" ||
  fail "building with zavro.pc: $(tail -20 "$work/pc.log")"
out=$(LD_LIBRARY_PATH=$libdir "$work/levels_pc" "$prefix/share/zavro") || fail "levels_pc exits $?"
[ "$out" = "$expected" ] || fail "levels_pc prints '$out', not '$expected'"
check_versions "$prefix/bin/zavro-java"
(cd "$work" && as_player "$prefix/bin/zavro-java" --headless --frames 30 --store "$work/java-store" \
   --save "$work/java.png") >"$work/java.log" 2>&1 || fail "zavro-java: $(tail -5 "$work/java.log")"
[ -s "$work/java.png" ] || fail "the installed zavro-java drew no frame"
echo "installed library: all well"
