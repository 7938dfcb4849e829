# SPDX-License-Identifier: MIT
# A private Xvfb for the shell tools and the Wine scripts, sourced: on a display number it
# picks itself (-displayfd), waited for until it listens, and stopped by its pid.
#   start_xvfb [ARG...]   starts one at 1024 x 768 (ARGs added to Xvfb's), exports DISPLAY
#                         and sets xvfb_pid; returns 1 when it did not start
#   stop_xvfb             stops the one started, if any
# With xvfb_detach=1 it runs in a session of its own, so that it outlives the script and
# whatever ends the script's process group (stop it later by its pid).

start_xvfb() {
  local numfile num=
  numfile=$(mktemp)
  ${xvfb_detach:+setsid} Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" \
    3>"$numfile" </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  # The number and its line end come in one write once it listens.
  for _ in $(seq 200); do
    [[ -s "$numfile" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  num=$(tr -dc 0-9 <"$numfile")
  rm -f "$numfile"
  if [[ -z "$num" ]]; then
    stop_xvfb
    return 1
  fi
  export DISPLAY=":$num"
}

stop_xvfb() {
  [[ -n "${xvfb_pid:-}" ]] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
