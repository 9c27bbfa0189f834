# Sourced by the benchmark scripts: a scratch folder ($scratch) and a virtual X display
# of their own, both gone when the script ends, with the sound going nowhere.
scratch=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$scratch"' EXIT
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$scratch/display" 2>/dev/null &
xvfb=$!
while [ ! -s "$scratch/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$scratch/display")" ALSOFT_DRIVERS=null
