#!/usr/bin/env bash
# The Debian package tested as installed. From the build in build/ it
#   1. builds the .deb (cpack -G DEB) and shows its dependency fields;
#   2. checks them against packaging/runtime-packages.txt: each file listed there belongs (dpkg -S)
#      to the package listed, and that package is in the field listed;
#   3. installs the package on this machine (apt-get), runs the installed programs from /usr/bin in
#      a temporary HOME, notes every file they load at run time (LD_DEBUG) and fails when a loaded
#      file's package is neither in Depends nor declared in the list; removes the package again;
#   4. installs it into a minimal Debian made with debootstrap, where nothing but the package's
#      dependencies is installed (no Recommends), and runs the same programs there.
# Needs root and Debian's package archive. Called by .ci/run after the suites; a few minutes, most
# of them debootstrap.
#   scripts/package-test.sh [--no-chroot]     (--no-chroot: steps 1 to 3 only)
set -euo pipefail

# ---- the installed run: the same commands on this machine and in the minimal system ----------
# Runs the installed programs in WORK (a fresh folder) with HOME inside it, so nothing of the
# machine's users is read or written. Every command is echoed with its output.
installed_run() {
  local work=$1 ld_out=${2:-}
  local home=$work/home
  mkdir -p "$home/.config/KORVEDAT" "$work/out"
  local -a envs=(HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 TZ=Europe/Berlin QT_QPA_PLATFORM=offscreen)
  [ -n "$ld_out" ] && envs+=(LD_DEBUG=files LD_DEBUG_OUTPUT="$ld_out")
  local fail=0
  # run EXPECTED_RC COMMAND...: runs with a clean environment (no session bus, no display).
  run() {
    local want=$1; shift
    echo "\$ $*"
    local rc=0
    (cd "$work" && env -i "${envs[@]}" "$@") >"$work/last" 2>&1 || rc=$?
    sed 's/^/    /' "$work/last" | head -20
    if [ "$rc" != "$want" ]; then
      echo "    *** exit status $rc, expected $want"
      fail=1
    fi
  }
  # expect TEXT: the last command's output holds TEXT.
  expect() {
    grep -qF -- "$1" "$work/last" || { echo "    *** output lacks: $1"; fail=1; }
  }

  run 0 /usr/bin/korvedat --version
  expect "KORVEDAT"
  run 0 /usr/bin/korvedat-cli --version
  # A logger of the built-in demo bus read into a data file, exported, imported into the default
  # archive (a SQLite file in the user's data folder) and listed from there.
  run 0 /usr/bin/korvedat-cli --lang en read --port DEMO --converter 0 --address 2 --out out/demo.kv1
  run 0 /usr/bin/korvedat-cli --lang en export out/demo.kv1 --out out/demo.csv
  [ -s "$work/out/demo.csv" ] || { echo "    *** no out/demo.csv"; fail=1; }
  run 0 /usr/bin/korvedat-cli --lang en archive import out/demo.kv1
  [ -s "$home/.local/share/KORVEDAT/archive.sqlite" ] || { echo "    *** no default archive"; fail=1; }
  run 0 /usr/bin/korvedat-cli --lang en archive list
  expect "01210001"
  # The PostgreSQL driver: present, it reaches for a server (none listens there); missing, the
  # user is told so.
  run 1 /usr/bin/korvedat-cli --lang en archive list --db postgresql://korvedat@127.0.0.1:9/none
  if dpkg-query -W -f='${Status}' libqt6sql6-psql 2>/dev/null | grep -q "ok installed"; then
    grep -qF "QPSQL is not installed" "$work/last" && { echo "    *** driver QPSQL installed but not found"; fail=1; }
  else
    expect "QPSQL is not installed"
  fi
  # An autoread operation on the demo bus, written as the program keeps it, listed and run into
  # the default archive.
  cat >"$home/.config/KORVEDAT/T_Connections.conf" <<'EOF'
[Connection1]
Name=Demo bus
Port=DEMO
Converter=0

[List]
Count=1
EOF
  cat >"$home/.config/KORVEDAT/KORVEDAT.conf" <<EOF
[Autoread]
Count=1

[AutoreadOperation1]
Name=Installed
Active=1
Connection=Demo bus
Loggers=1
Logger1="2;1210001;"
Interval=0
Minute=120
ToFiles=1
Folder=$work/out
Prefix=auto
ToArchive=1
EOF
  run 0 /usr/bin/korvedat-cli --lang en autoread list
  expect "Installed"
  run 0 /usr/bin/korvedat-cli --lang en autoread run --operation Installed
  expect "01210001"
  ls "$work/out"/auto_01210001_*.kv1 >/dev/null 2>&1 || { echo "    *** no autoread data file"; fail=1; }
  # The window program on the offscreen platform: still running after five seconds.
  run 124 timeout 5 /usr/bin/korvedat --settings-dir "$work/out"
  # The systemd user units are there, and not enabled.
  for u in korvedat-autoread.service korvedat-autoread.timer; do
    [ -f "/usr/lib/systemd/user/$u" ] || { echo "    *** /usr/lib/systemd/user/$u missing"; fail=1; }
  done
  if command -v systemctl >/dev/null; then
    run 1 systemctl --global is-enabled korvedat-autoread.timer
    expect "disabled"
  fi
  return "$fail"
}

if [ "${1:-}" = "--installed-run" ]; then   # inside the minimal system
  installed_run "$2" || exit 1
  exit 0
fi

# ---- the machine's side ------------------------------------------------------------------------
self=$(readlink -f "$0")
cd "$(dirname "$self")/.."
root=$PWD
chroot_too=1
[ "${1:-}" = "--no-chroot" ] && chroot_too=0
[ "$(id -u)" -eq 0 ] || { echo "package-test.sh installs a package: run it as root" >&2; exit 2; }
[ -f build/CPackConfig.cmake ] || { echo "no build/ here: run scripts/build.sh first" >&2; exit 2; }
scripts/deps.sh --package
# The package comes from what build/ holds now: an edited packaging list re-runs CMake first.
cmake --build build -j"${JOBS:-2}" >/dev/null
start=$SECONDS
tmp=$(mktemp -d /var/tmp/korvedat-package-test.XXXXXX)
was_installed=0
dpkg-query -W -f='${Status}' korvedat 2>/dev/null | grep -q "ok installed" && was_installed=1
cleanup() {
  if [ "$was_installed" = 0 ] && dpkg-query -W -f='${Status}' korvedat 2>/dev/null | grep -q "ok installed"; then
    apt-get remove -y -q korvedat >/dev/null 2>&1 || true
  fi
  rm -rf --one-file-system "$tmp"
}
trap cleanup EXIT
trap "exit 143" TERM INT   # so a time limit still removes the package and the minimal system
failures=()

# 1. the package
echo "== building the package"
rm -f build/korvedat_*.deb
(cd build && cpack -G DEB >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; exit 1; }
debs=(build/korvedat_*.deb)
deb=$root/${debs[0]}
echo "$(basename "$deb") ($(du -k "$deb" | cut -f1) KiB, ${SECONDS}s)"
dpkg-deb -f "$deb" Depends Recommends Suggests | tee "$tmp/fields"
field() { dpkg-deb -f "$deb" "$1" | tr ',|' '\n\n' | sed 's/(.*//; s/[[:space:]]//g; /^$/d'; }
field Depends >"$tmp/depends"
field Recommends >"$tmp/recommends"
field Suggests >"$tmp/suggests"
# The package that holds a file (dpkg -S; the architecture suffix dropped).
owners() { { dpkg -S "$1" 2>/dev/null || true; } | sed 's/: \/.*//' | tr ',' '\n' | sed 's/:.*//; s/[[:space:]]//g' | sort -u; }

# 2. the declared run-time loads
echo "== packaging/runtime-packages.txt against the package"
declared=()
while read -r kind pkg file _; do
  case "$kind" in ''|'#'*) continue ;; esac
  first=${pkg%%|*}
  declared+=("$first")
  case "$kind" in
    Depends | linked) list=depends ;;
    Recommends) list=recommends ;;
    Suggests) list=suggests ;;
    *) failures+=("runtime-packages.txt: unknown field $kind"); continue ;;
  esac
  if ! grep -qx -- "$first" "$tmp/$list"; then
    echo "  MISSING  $first is not in the package's ${list^}"
    failures+=("$first not in ${list^}")
    continue
  fi
  found=$(owners "$file")
  if [ -z "$found" ]; then
    if [ "$kind" = Suggests ]; then echo "  ok       $first (${list^}; not installed here, its file not checked)"; continue; fi
    echo "  MISSING  no installed file $file (scripts/deps.sh installs $first)"
    failures+=("$file not installed")
  elif ! grep -qx -- "$first" <<<"$found"; then
    echo "  WRONG    $file belongs to $(echo $found), not $first"
    failures+=("$file not in $first")
  else
    echo "  ok       $first (${list^}): $file"
  fi
done <packaging/runtime-packages.txt

# 3. installed on this machine
echo "== installed here"
[ "$was_installed" = 1 ] && echo "(a korvedat package was installed before: it is replaced and removed)"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$tmp/apt.log" 2>&1 ||
  { cat "$tmp/apt.log"; exit 1; }
grep -E "^(Setting up|Unpacking) korvedat" "$tmp/apt.log" || true
mkdir -p "$tmp/host"
installed_run "$tmp/host" "$tmp/ld" || failures+=("installed run on this machine")
if command -v systemd-analyze >/dev/null; then
  mkdir -p -m 700 "$tmp/xdg"
  echo "\$ systemd-analyze verify --user korvedat-autoread.service korvedat-autoread.timer"
  (cd /usr/lib/systemd/user && XDG_RUNTIME_DIR=$tmp/xdg systemd-analyze verify --user \
     korvedat-autoread.service korvedat-autoread.timer) >"$tmp/verify" 2>&1 || failures+=("systemd-analyze verify")
  sed 's/^/    /' "$tmp/verify"
  grep -q "korvedat" "$tmp/verify" && failures+=("systemd-analyze verify: complaints about our units")
fi

echo "== what the installed programs loaded at run time (dlopen), by package"
# "opening file=PATH ...; direct_opencount" is a dlopen that found its file (probes for variants
# that are not there, such as PATH.avx2, print only "dynamically loaded by").
grep -h "opening file=.*direct_opencount" "$tmp"/ld.* 2>/dev/null | sed 's/^.*opening file=\([^ ]*\) .*/\1/' |
  sed '/^$/d' | sort -u >"$tmp/loaded" || true   # dlopen(NULL), the program itself, has no name
[ -s "$tmp/loaded" ] || failures+=("no run-time loads seen (LD_DEBUG)")
while read -r f; do
  p=$(owners "$f" | head -1)
  [ -n "$p" ] || p=$(owners "$(readlink -f "$f")" | head -1)
  if [ -z "$p" ]; then
    echo "  ?        $f (no package)"
    failures+=("$f belongs to no package")
  elif grep -qx -- "$p" "$tmp/depends"; then
    echo "  Depends  $p  $f"
  elif printf '%s\n' "${declared[@]}" | grep -qx -- "$p"; then
    echo "  listed   $p  $f"
  else
    echo "  MISSING  $p  $f: neither in Depends nor in packaging/runtime-packages.txt"
    failures+=("$p (loads $f) undeclared")
  fi
done <"$tmp/loaded"
grep -q "/sqldrivers/libqsqlite.so" "$tmp/loaded" || failures+=("the SQLite driver was not loaded: the check did not see the archive")

echo "\$ apt-get remove -y korvedat"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q korvedat >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; exit 1; }
grep -E "^Removing korvedat" "$tmp/apt.log" || true
[ ! -e /usr/bin/korvedat ] && [ ! -e /usr/lib/systemd/user/korvedat-autoread.timer ] || failures+=("files left after removal")
echo "(${SECONDS}s so far)"

# 4. a minimal Debian with nothing but the package's dependencies
if [ "$chroot_too" = 1 ]; then
  . /etc/os-release
  suite=${VERSION_CODENAME:?}
  mirror=${KV_DEBIAN_MIRROR:-http://deb.debian.org/debian}
  sys=$tmp/minimal
  echo "== a minimal $suite (debootstrap --variant=minbase) with the package and its dependencies only"
  # Packages already fetched (apt's own cache here) are not fetched again, by debootstrap nor by
  # apt inside, which sees the same folder.
  debcache=${KV_PACKAGE_CACHE:-/var/cache/apt/archives}
  mkdir -p "$debcache/partial"
  debootstrap --variant=minbase --cache-dir="$debcache" "$suite" "$sys" "$mirror" >"$tmp/debootstrap.log" 2>&1 ||
    { tail -20 "$tmp/debootstrap.log"; exit 1; }
  printf 'deb %s %s main\ndeb %s %s-updates main\ndeb %s-security %s-security main\n' \
    "$mirror" "$suite" "$mirror" "$suite" "$mirror" "$suite" >"$sys/etc/apt/sources.list"
  cp "$deb" "$sys/tmp/"
  cp "$self" "$sys/tmp/package-test.sh"
  echo "(debootstrap done, ${SECONDS}s so far)"
  # A mount namespace of its own: /proc goes away with it, whatever happens.
  in_sys() {
    unshare --mount --propagation private sh -c \
      'mount -t proc proc "$1/proc" && mount --bind "$2" "$1/var/cache/apt/archives" && shift 2 && exec chroot "$@"' \
      sh "$sys" "$debcache" "$sys" "$@"
  }
  in_sys sh -c "apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends /tmp/$(basename "$deb")" \
    >"$tmp/apt-min.log" 2>&1 || { tail -30 "$tmp/apt-min.log"; exit 1; }
  grep -E "^Need to get|newly installed" "$tmp/apt-min.log" || true
  echo "(installed in the minimal system, ${SECONDS}s so far)"
  echo "\$ dpkg-query -W korvedat libqt6sql6-sqlite libqt6sql6-psql"
  in_sys dpkg-query -W -f='    ${Package} ${Status}\n' korvedat libqt6sql6-sqlite libqt6sql6-psql 2>&1 || true
  in_sys bash /tmp/package-test.sh --installed-run /tmp/run || failures+=("installed run in the minimal system")
fi

echo "== package test: ${SECONDS}s"
if ((${#failures[@]})); then
  printf '*** package test failed: %s\n' "${failures[@]}"
  exit 1
fi
echo "package test passed"
