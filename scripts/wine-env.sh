# Shared by the scripts that run Windows programs: a Wine prefix of our own with a
# 1920x1080 virtual desktop (so key state and input work), and an X display.
# Source it, then call: nimbril_wine_setup PREFIX

nimbril_wine_setup() {
  local prefix=$1
  mkdir -p "$prefix"
  prefix=$(cd "$prefix" && pwd)
  export WINEPREFIX=$prefix WINEARCH=win64
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree,mshtml="
  (
    flock 9
    nimbril_ensure_display "$prefix"
    nimbril_ensure_prefix "$prefix"
  ) 9>"$prefix.lock"
  if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    DISPLAY=$(cat "$prefix.display")
    export DISPLAY
  fi
  # One persistent wineserver per prefix saves its start-up on every program.
  wineserver -p30 >/dev/null 2>&1 || true
}

# Uses $DISPLAY when it answers; otherwise starts (or reuses) a private Xvfb whose
# display name is kept in PREFIX.display.
nimbril_ensure_display() {
  local prefix=$1
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  if [ -f "$prefix.display" ] && xdpyinfo -display "$(cat "$prefix.display")" >/dev/null 2>&1; then
    return 0
  fi
  local n
  for n in $(seq 91 250); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    setsid Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 </dev/null 9>&- &
    echo $! > "$prefix.xvfb.pid"
    local i
    for i in $(seq 1 100); do
      xdpyinfo -display ":$n" >/dev/null 2>&1 && { echo ":$n" > "$prefix.display"; return 0; }
      sleep 0.1
    done
  done
  echo "wine-env: could not start Xvfb" >&2
  return 1
}

nimbril_ensure_prefix() {
  local prefix=$1
  [ -f "$prefix/.nimbril-ready" ] && return 0
  local display
  display=${DISPLAY:-}
  if [ -z "$display" ] || ! xdpyinfo >/dev/null 2>&1; then
    display=$(cat "$prefix.display")
  fi
  # Nothing started here may keep the lock descriptor open.
  DISPLAY=$display wineboot -i >/dev/null 2>&1 9>&-
  DISPLAY=$display wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 9>&-
  DISPLAY=$display wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1920x1080 /f >/dev/null 2>&1 9>&-
  wineserver -w 9>&-
  touch "$prefix/.nimbril-ready"
}

# Ends the prefix's wineserver and the private Xvfb, if this prefix started one.
nimbril_wine_stop() {
  local prefix=$1
  [ -d "$prefix" ] || return 0
  WINEPREFIX=$(cd "$prefix" && pwd) wineserver -k >/dev/null 2>&1 || true
  if [ -f "$prefix.xvfb.pid" ]; then
    kill "$(cat "$prefix.xvfb.pid")" 2>/dev/null || true
    rm -f "$prefix.xvfb.pid" "$prefix.display"
  fi
}

# Wine links the user's Desktop, Documents and the like to the host's home folder;
# this makes them plain folders inside the prefix, so that what a program puts there
# stays in the prefix.
nimbril_wine_keep_home_inside() {
  local prefix=$1 link
  for link in "$prefix"/drive_c/users/*/*; do
    [ -L "$link" ] || continue
    rm -f "$link"
    mkdir -p "$link"
  done
}
