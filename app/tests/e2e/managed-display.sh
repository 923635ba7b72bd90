#!/bin/sh
# Runs a command on a virtual X server of its own with a window manager on it, as a user's desktop
# has one; the server and the manager end with the command, whose exit status this returns.
# Usage: managed-display.sh COMMAND [ARGS...]
set -u
for tool in Xvfb openbox; do
  if ! command -v $tool >/dev/null; then
    echo "managed-display: $tool is missing: run tools/setup.sh" >&2
    exit 2
  fi
done
dir=$(mktemp -d)
# The server picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$dir/display" >"$dir/server.log" 2>&1 &
server=$!
tries=0
while [ ! -s "$dir/display" ] && [ $tries -lt 200 ] && kill -0 $server 2>/dev/null; do
  sleep 0.1
  tries=$((tries + 1))
done
if [ ! -s "$dir/display" ]; then
  echo "managed-display: the virtual X server did not start:" >&2
  cat "$dir/server.log" >&2
  kill $server 2>/dev/null
  rm -rf "$dir"
  exit 2
fi
DISPLAY=:$(cat "$dir/display")
export DISPLAY
openbox --sm-disable >"$dir/manager.log" 2>&1 &
manager=$!
"$@"
status=$?
kill $manager $server 2>/dev/null
wait $manager $server 2>/dev/null
rm -rf "$dir"
exit $status
