# shellcheck shell=bash disable=SC2154  # work, here and the programs' paths come from run.sh
# Reporting for the end-to-end suites; sourced by run.sh after xsession.sh.

check_failures=0

# check DESCRIPTION COMMAND...: runs the command and reports PASS or FAIL;
# a failure keeps a screenshot of the moment in the work folder.
check() {
  local what=$1
  shift
  if "$@"; then
    echo "PASS: $what"
    return 0
  fi
  check_failures=$((check_failures + 1))
  local shot=$work/failure-$check_failures.png
  xs_screenshot "$shot" 2>/dev/null
  echo "FAIL: $what (screen: $shot)"
  return 1
}

# require DESCRIPTION COMMAND...: a check that the rest of the suite builds
# on; its failure ends the run.
require() {
  check "$@" && return 0
  echo "$check_failures check(s) failed; stopping here. Logs and screenshots in $work"
  exit 1
}

# eventually SECONDS COMMAND...: succeeds as soon as the command does,
# trying every 100 ms; fails once the time is up.
eventually() {
  local seconds=$1 end
  shift
  end=$(($(date +%s%N) + seconds * 1000000000))
  while true; do
    "$@" && return 0
    (($(date +%s%N) >= end)) && return 1
    sleep 0.1
  done
}
