# What the installation tests share; sourced by each of them with the build
# folder, the source folder and the project's version as $1, $2 and $3.
set -euo pipefail
build=$1
source_dir=$2
version=$3
programs=(zavro zavro-data zavro-sim zavro-solve zavro-art zavro-compose)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs a program as a player would, with nothing of the build's environment:
# a fresh home whose XDG folders hold the store and the analytics file.
as_player() {
  env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_STATE_HOME="$work/home/state" "$@"
}

# Each program prints "NAME VERSION" for --version and exits 0.
check_versions() {
  local program out
  for program in "$@"; do
    out=$(as_player "$program" --version) || fail "$program --version exits $?"
    [ "$out" = "$(basename "$program") $version" ] || fail "$program --version prints '$out'"
  done
}

# Plays level 1-1 with its stored proof, headless, from a working folder
# of its own, and checks that it is won, unlocks 1-2, and that the store and
# the analytics file land in the XDG folders and nothing in the working folder.
play_level() {
  local game=$1 home=$work/home
  rm -rf "$home"
  mkdir -p "$home/cwd"
  (cd "$home/cwd" && as_player "$game" --headless --level 1-1 --seed 1 --today 2026-01-01T10:00 \
      --script "$source_dir/assets/level/proofs/1-1.txt" --events "$home/events.jsonl" 2>"$home/stderr") ||
    fail "$game exits $? playing 1-1: $(cat "$home/stderr")"
  [ ! -s "$home/stderr" ] || fail "$game complains playing 1-1: $(cat "$home/stderr")"
  grep -q '"event":"settlement","points":[0-9]*,"stars":3}' "$home/events.jsonl" || fail "1-1 is not won with three stars"
  grep -q '"event":"unlock","level":2,"world":1}' "$home/events.jsonl" || fail "winning 1-1 does not unlock 1-2"
  grep -q '"call":"completed","cause":"","mission":" 1 1"' "$home/events.jsonl" || fail "no completion reported for 1-1"
  [ -s "$home/data/zavro/settings.db" ] || fail "no store in XDG_DATA_HOME/zavro"
  grep -q '"event":"completed"' "$home/state/zavro/analytics.jsonl" || fail "no completion in XDG_STATE_HOME/zavro/analytics.jsonl"
  [ -z "$(ls -A "$home/cwd")" ] || fail "the play left files in its working folder: $(ls -A "$home/cwd")"
}

# Every asset the game names is installed, and the programs read the assets
# installed beside them rather than the build's, with no variable set: with
# the level catalogue taken away, both the game and the asset check miss it.
check_assets_beside() {
  local game=$1 tool=$2 assets=$3
  as_player "$tool" check assets >"$work/check.txt" || fail "check assets: $(tail -5 "$work/check.txt")"
  rm "$assets/xml_data/LevelProperty.xml.en"
  as_player "$game" --headless --frames 5 >/dev/null 2>"$work/err.txt" || true
  grep -q '^zavro: xml_data/LevelProperty.xml.en: missing' "$work/err.txt" ||
    fail "$game does not read $assets: $(cat "$work/err.txt")"
  if as_player "$tool" check assets >"$work/check.txt"; then
    fail "$tool check assets does not read $assets"
  fi
  grep -q '^missing xml_data/LevelProperty.xml.en' "$work/check.txt" || fail "check assets: $(head -3 "$work/check.txt")"
}
