#!/usr/bin/env bash
# The Debian package made with CPack: its control fields, its files
# unpacked with dpkg-deb into a temporary folder, the game played from there
# with no variable set, the programs' versions, and lintian (where it is
# installed) finding no error.
source "$(dirname "$0")/common.sh"

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || fail "cpack: $(tail -20 "$work/cpack.log")"
debs=("$work"/package/zavro_"$version"_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no zavro_${version}_*.deb: $(ls "$work/package")"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = zavro ] || fail "the package is named $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package's section is $(dpkg-deb -f "$deb" Section)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libbox2d libtinyxml2 libssl3 libsqlite3-0 libc6; do
  [[ $depends == *"$library"* ]] || fail "the package does not depend on $library: $depends"
done

dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr
for file in games/zavro share/zavro/xml_data/LevelProperty.xml.en share/applications/org.zavro.Zavro.desktop \
            share/icons/hicolor/512x512/apps/org.zavro.Zavro.png share/man/man6/zavro.6.gz \
            share/metainfo/org.zavro.Zavro.metainfo.xml share/doc/zavro/copyright share/doc/zavro/changelog.gz; do
  [ -s "$usr/$file" ] || fail "the package has no /usr/$file"
done
tools=("${programs[@]:1}")
check_versions "$usr/games/zavro" "${tools[@]/#/$usr/bin/}"
play_level "$usr/games/zavro"
check_assets_beside "$usr/games/zavro" "$usr/bin/zavro-data" "$usr/share/zavro"

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || fail "lintian: $(cat "$work/lintian.txt")"
  cat "$work/lintian.txt"
fi
echo "Debian package: all well"
