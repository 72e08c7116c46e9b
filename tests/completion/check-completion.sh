#!/usr/bin/env bash
# check-completion.sh COMPLETIONS_DIR KRTUSB KRTUSB_MQTT BOARD_CONFIG:
# drives bash's completion of the built krtusb and krtusb-mqtt as readline
# would (COMP_WORDS, COMP_CWORD, COMP_LINE, COMP_POINT) and compares what it
# offers, case by case: commands, options, device indices of the board in
# BOARD_CONFIG, channel names from a names file, files. Exit status 77 when
# bash-completion is not installed.
set -uo pipefail
completions=$(cd "$1" && pwd)
krtusb=$2 mqtt=$3 config=$4

framework=/usr/share/bash-completion/bash_completion
[[ -r $framework ]] || { echo "SKIP: bash-completion is not installed (scripts/install-deps.sh installs it)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KRTUSB_STATE=$work/state KRTUSB_CONFIG=$config
names=$work/relaydesk.INI
printf '[names]\r\nSignal3=Pump\r\nSignal5=Valve A\r\nSignal18=Door\r\n' >"$names"

# As the installed files are found: bash-completion loads a command's file
# from the user's folder, and krtusb-mqtt's --device asks krtusb on PATH.
mkdir -p "$work/data/bash-completion" "$work/bin"
ln -s "$completions" "$work/data/bash-completion/completions"
ln -s "$(realpath "$krtusb")" "$work/bin/krtusb"
ln -s "$(realpath "$mqtt")" "$work/bin/krtusb-mqtt"
export BASH_COMPLETION_USER_DIR=$work/data/bash-completion PATH=$work/bin:$PATH

# offered LINE: what completion offers at the end of LINE, sorted, a line
# each. Words are split at blanks not preceded by a backslash.
offered() {
  local line=$1
  bash --norc --noprofile -c '
    source "$1"
    line=$2
    # read without -r keeps "Valve\ A" one word; readline hands it on quoted.
    read -a plain <<<"$line"
    words=()
    for word in "${plain[@]}"; do words+=("$(printf %q "$word")"); done
    [[ $line == *" " && $line != *"\\ " ]] && words+=("")
    __load_completion "${words[0]}" || exit 3
    function=$(complete -p "${words[0]}" | sed -n "s/.*-F \([^ ]*\).*/\1/p")
    COMP_WORDS=("${words[@]}") COMP_CWORD=$((${#words[@]} - 1)) COMP_LINE=$line COMP_POINT=${#line}
    "$function" "${words[0]}" "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"
  ' completion "$framework" "$line" | sort
}

failed=0
check() { # LINE EXPECTED...
  local line=$1 actual expected
  shift
  actual=$(offered "$line")
  expected=$(printf '%s\n' "$@" | sort)
  if [[ $actual == "$expected" ]]; then
    echo "ok   '$line'"
  else
    echo "FAIL '$line': offered [$(tr '\n' ' ' <<<"$actual")], expected [$(tr '\n' ' ' <<<"$expected")]"
    failed=1
  fi
}

# The commands as the tool's own usage text lists them, and its spellings
# of help and version.
mapfile -t commands < <("$krtusb" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z]\+\).*/\1/p')
((${#commands[@]} > 10)) || { echo "FAIL: no commands in 'krtusb --help'"; exit 1; }
check "krtusb " "${commands[@]}" --help -h --version
check "krtusb wr" write
check "krtusb help w" watch write
check "krtusb read 0 --" --help --json
check "krtusb plug 3 --" --force --help --name --pid

# Devices of the board in BOARD_CONFIG, asked of krtusb list.
mapfile -t devices < <("$krtusb" list | awk 'NR > 1 {print $1}')
((${#devices[@]} > 1)) || { echo "FAIL: krtusb list shows no devices"; exit 1; }
check "krtusb read " "${devices[@]}" -3
check "krtusb watch " "${devices[@]}"
check "krtusb-mqtt --device " "${devices[@]}" -3

# Fixed words, in the order of the arguments.
check "krtusb write 0 3 " 0 1 off on toggle
check "krtusb loopback 0 " off on
check "krtusb get 0 " in out
check "krtusb fault 0 b" both

# Channel names from the names file given, of the kind asked for.
check "krtusb write --names $names 0 " {0..15} Pump 'Valve\ A'
check "krtusb write --names $names 0 Va" 'Valve\ A'
check "krtusb write --names $names 0 Valve\ " 'Valve\ A'
check "krtusb input --names $names 0 " {0..15} Door
check "krtusb get --names $names 0 in D" Door
check "krtusb get --names $names 0 out P" Pump
check "krtusb write --names $work/rel" "$names"

# krtusb-mqtt's options, as its --help lists them.
mapfile -t options < <("$mqtt" --help | grep -o -- '--[a-z-]\+' | sort -u)
((${#options[@]} > 5)) || { echo "FAIL: no options in 'krtusb-mqtt --help'"; exit 1; }
check "krtusb-mqtt --" "${options[@]}"
check "krtusb-mqtt --config $work/rel" "$names"

((failed == 0)) && echo "bash completes krtusb and krtusb-mqtt as expected"
exit "$failed"
