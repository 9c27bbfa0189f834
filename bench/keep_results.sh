# Sourced by the benchmark scripts once their virtual display runs (a server started
# after would hold the copy open to its end): from keep_results on, what the script
# prints goes to the terminal as before and to a file of its own under bench/results/,
# which git ignores, for the figures to be quoted in an issue note rather than copied
# off the screen. results_kept, at the end, closes that file and prints its path.

# keep_results NAME SETTINGS: bench/results/NAME-<date>-<time>.txt, headed by a line
# with the commit and the settings, which the terminal does not show.
keep_results() {
  results="$root/bench/results/$1-$(date +%Y%m%d-%H%M%S).txt"
  mkdir -p "$(dirname "$results")"
  echo "# bench/$1.sh at $(git -C "$root" describe --always --dirty 2>/dev/null || echo 'an unknown commit'), $(date -u '+%Y-%m-%d %H:%M UTC'); $2" >"$results"
  exec 4>&1 > >(tee -a "$results")
  results_copy=$!
}

results_kept() {
  exec >&4 4>&-
  wait "$results_copy"
  echo "results in $results"
}
