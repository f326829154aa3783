#!/usr/bin/env bash
# check_install.sh install|deb <build folder> <program folder under the prefix>
#
# install: installs the build into an empty prefix and checks what a desktop
#   sees: the program folder, the launcher on PATH, a desktop entry that
#   desktop-file-validate accepts, the icon in every size; then starts the
#   program through the launcher on a virtual display and checks that it runs
#   from the installed folder and that its window carries the icon
#   (_NET_WM_ICON); last, with the installed folder made immutable, that it
#   keeps its files in the per-user data folder, seeded from the installation.
# deb: builds the Debian package with CPack and checks its files and
#   dependencies.
set -euo pipefail
mode="$1"
build="$(cd "$2" && pwd)"
program_dir="${3:-lib/fascivo}"
work="$(mktemp -d)"
program_pid=""
xvfb_pid=""
immutable=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$immutable" ] && chattr -i "$immutable" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
icon_sizes=(16 22 24 32 48 64 128 256)

# The width and height of a PNG file, from its header.
png_size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"; }

if [ "$mode" = deb ]; then
    command -v dpkg-deb >/dev/null || skip "dpkg-deb is not installed"
    command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps (dpkg-dev) is not installed"
    (cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) \
        || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
    deb=$(ls "$work"/out/fascivo_*.deb 2>/dev/null | head -n1)
    [ -n "$deb" ] || fail "no fascivo_*.deb in $(ls "$work/out")"
    dpkg-deb -c "$deb" | awk '{print $1, $6}' >"$work/contents"
    for entry in "-rwxr-xr-x ./usr/bin/fascivo" "-rwxr-xr-x ./usr/$program_dir/fascivo" \
                 "-rw-r--r-- ./usr/$program_dir/unins000.dll" "-rw-r--r-- ./usr/$program_dir/Guida.pdf" \
                 "-rw-r--r-- ./usr/share/applications/fascivo.desktop" \
                 "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/fascivo.svg"; do
        grep -qxF -- "$entry" "$work/contents" || fail "the package lacks $entry"
    done
    for size in "${icon_sizes[@]}"; do
        grep -q "^-rw-r--r-- ./usr/share/icons/hicolor/${size}x${size}/apps/fascivo.png$" "$work/contents" \
            || fail "the package lacks the ${size}x${size} icon"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    # Found by dpkg-shlibdeps from the program's libraries, and declared for
    # what it loads at run time.
    for dep in libqt6widgets6 libqt6printsupport6 libqt6svg6 libxlsxwriter fonts-liberation2 fonts-dejavu-core; do
        grep -q "$dep" <<<"$depends" || fail "the package does not depend on $dep"
    done
    [ "$(dpkg-deb -f "$deb" Package)" = fascivo ] || fail "package name"
    echo "package $(basename "$deb") checked"
    exit 0
fi

[ "$mode" = install ] || fail "unknown mode $mode"
prefix="$work/prefix"
mkdir "$prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }

# The program folder holds what ships, and nothing a run of the build left.
folder="$prefix/$program_dir"
[ "$(cd "$folder" && ls -A | tr '\n' ' ')" = "Guida.pdf fascivo unins000.dll " ] \
    || fail "program folder holds: $(ls -A "$folder")"
[ -x "$folder/fascivo" ] || fail "the program is not executable"
cmp -s "$folder/unins000.dll" "$build/desktop/unins000.dll" || fail "not a new installation's password file"
[ -x "$prefix/bin/fascivo" ] || fail "no launcher in bin"

entry="$prefix/share/applications/fascivo.desktop"
[ -f "$entry" ] || fail "no desktop entry"
command -v desktop-file-validate >/dev/null || skip "desktop-file-validate (desktop-file-utils) is not installed"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
grep -qx 'Categories=Office;' "$entry" || fail "the entry is not in Office"
grep -qx 'Exec=fascivo' "$entry" && grep -qx 'Icon=fascivo' "$entry" || fail "Exec or Icon"

icons="$prefix/share/icons/hicolor"
grep -q '<svg' "$icons/scalable/apps/fascivo.svg" || fail "no scalable icon"
for size in "${icon_sizes[@]}"; do
    png="$icons/${size}x${size}/apps/fascivo.png"
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png")"
done
echo "installed tree checked"

command -v Xvfb >/dev/null && command -v xprop >/dev/null && command -v xwininfo >/dev/null \
    || skip "Xvfb and x11-utils are needed to start the installed program"

display=""
for _attempt in 1 2 3; do
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] && display=":$(head -n1 "$work/display")" && break
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
[ -n "$display" ] || fail "no virtual display could be started"

# Starts the launcher found on PATH with a home of its own, waits for the
# login window and leaves its id in $window.
start_program() {
    local home="$1"
    mkdir -p "$home"
    # env and the launcher each hand their process on (exec): the process
    # started here is the program itself.
    env -i -C "$home" PATH="$prefix/bin:/usr/bin:/bin" HOME="$home" XDG_DATA_HOME="$home/.local/share" \
        DISPLAY="$display" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 NO_AT_BRIDGE=1 \
        fascivo >"$work/program.log" 2>&1 &
    program_pid=$!
    window=""
    for _ in $(seq 300); do
        window=$(xwininfo -display "$display" -root -tree 2>/dev/null \
            | awk '/" Fascivo - Autenticazione"/ {print $1; exit}')
        [ -n "$window" ] && break
        kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log"; fail "the program ended at start-up"; }
        sleep 0.1
    done
    [ -n "$window" ] || fail "no login window within 30 s"
}
stop_program() {
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
}

# A prefix the user may write to: a portable program folder, used in place.
start_program "$work/home1"
exe=$(readlink "/proc/$program_pid/exe" || true)
[ "$exe" = "$folder/fascivo" ] || fail "the running program is $exe, not the installed one"
# xprop draws each size of the icon under a heading "Icon (W x H):".
sizes=$(xprop -display "$display" -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ' || true)
echo "window $window _NET_WM_ICON: $sizes"
grep -q 'Icon (32 x 32)' <<<"$sizes" || fail "the window carries no 32x32 _NET_WM_ICON"
wm_class=$(xprop -display "$display" -id "$window" WM_CLASS)
grep -q '"Fascivo"' <<<"$wm_class" || fail "WM_CLASS $wm_class does not match StartupWMClass"
stop_program
[ ! -e "$work/home1/.local/share/Fascivo" ] || fail "a portable folder made a per-user folder"
echo "launcher started the installed program in place"

# A program folder the user may not write to (a system prefix): the program
# keeps its files in the per-user folder, seeded with the password file.
[ "$(id -u)" -eq 0 ] || skip "only root can make the installed folder immutable here"
chattr +i "$folder" 2>/dev/null || skip "this file system cannot make a folder immutable"
immutable="$folder"
touch "$folder/probe" 2>/dev/null && fail "the immutable folder can still be written"
start_program "$work/home2"
stop_program
user="$work/home2/.local/share/Fascivo"
[ -d "$user" ] || fail "no per-user folder $user"
cmp -s "$user/unins000.dll" "$folder/unins000.dll" || fail "the per-user folder has no copy of the password file"
[ ! -e "$user/Guida.pdf" ] || fail "the guide was copied"
echo "unwritable installation uses $user"
