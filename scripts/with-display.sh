#!/usr/bin/env bash
# Runs a command on a private virtual X display (24 bits; 1920x1080 unless LUMACUE_SCREEN_SIZE
# gives another size, e.g. 1280x720), with openbox on it when LUMACUE_WINDOW_MANAGER=openbox, and
# stops the display afterwards. Each call gets its own
# server, so tests that take screenshots or send keys can run side by side without seeing each
# other.
set -u

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with-display: Xvfb is not installed (run scripts/install-deps.sh)" >&2
  exit 1
fi

numberFile=$(mktemp)
screenSize="${LUMACUE_SCREEN_SIZE:-1920x1080}"
Xvfb -displayfd 3 -screen 0 "${screenSize}x24" -nolisten tcp -noreset 3>"$numberFile" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$numberFile"' EXIT

for _ in $(seq 1 400); do
  [ -s "$numberFile" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "with-display: Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$numberFile" ]; then
  echo "with-display: Xvfb did not report its display" >&2
  exit 1
fi

export DISPLAY=":$(head -n 1 "$numberFile")"

# LUMACUE_WINDOW_MANAGER=openbox: the display gets openbox, and the command starts once it manages.
manager=
if [ "${LUMACUE_WINDOW_MANAGER:-none}" = openbox ]; then
  openbox >/dev/null 2>&1 &
  manager=$!
  trap 'kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null; kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$numberFile"' EXIT
  for _ in $(seq 1 1200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
fi
"$@"
