#!/usr/bin/env bash
# Plays a match under the real xboard on a virtual X display and checks the
# games: the run fails when one of the engine's games ends by an illegal move,
# a time forfeit, a false claim, a crash or a disconnect, or when the match
# did not finish.
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: tools/xboard_match.sh [options]
  -e, --engine CMD     engine under test (default: build/quorvath of this tree);
                       a path or an installed engine's name, optionally with
                       arguments ("build/quorvath -h 5", "fairymax")
  -o, --opponent CMD   fairymax, hoichess, phalanx or a path (default fairymax)
  -g, --games N        number of games, colours alternate (default 2)
  -t, --tc MIN         minutes per session: 1, 0.5 or 0:30 (default 1)
  -m, --mps M          moves per session; without it the game is sudden death
  -p, --pgn FILE       where to keep the games (default
                       build/matches/<opponent>-<date>-<time>.pgn);
                       xboard's log goes beside it as FILE.log
      --no-ponder      switch pondering off for both engines
      --timeout SEC    give up after SEC seconds (default from games and clock)
  -h, --help           this text
Exit status: 0 clean match, 1 a fault or an unfinished match, 2 bad usage or
missing tools.
EOF
}

die() {
  echo "xboard_match: $*" >&2
  exit 2
}

repo=$(cd "$(dirname "$0")/.." && pwd)
engine="$repo/build/quorvath"
opponent=fairymax
games=2
tc=1
mps=""
pgn=""
ponder=-ponder
timeout=""

while (($#)); do
  case $1 in
    -e | --engine) engine=${2:?}; shift 2 ;;
    -o | --opponent) opponent=${2:?}; shift 2 ;;
    -g | --games) games=${2:?}; shift 2 ;;
    -t | --tc) tc=${2:?}; shift 2 ;;
    -m | --mps) mps=${2:?}; shift 2 ;;
    -p | --pgn) pgn=${2:?}; shift 2 ;;
    --no-ponder) ponder=-xponder; shift ;;
    --timeout) timeout=${2:?}; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

[[ $games =~ ^[1-9][0-9]*$ ]] || die "games must be a positive number: $games"
[[ -z $mps || $mps =~ ^[1-9][0-9]*$ ]] || die "moves per session must be a positive number: $mps"

# xboard takes minutes[:seconds] only; turn 0.5 into 0:30.
clock_text() {
  local t=$1
  if [[ $t =~ ^[0-9]+(:[0-5][0-9])?$ ]]; then
    echo "$t"
  elif [[ $t =~ ^[0-9]*\.[0-9]+$ ]]; then
    local secs
    secs=$(awk -v m="$t" 'BEGIN { printf "%d", m * 60 + 0.5 }')
    ((secs > 0)) || die "time control too short: $t"
    printf '%d:%02d\n' $((secs / 60)) $((secs % 60))
  else
    die "bad time control: $t"
  fi
}

clock_seconds() {
  local t=$1
  if [[ $t == *:* ]]; then
    echo $((10#${t%%:*} * 60 + 10#${t##*:}))
  else
    echo $((10#$t * 60))
  fi
}

# Finds an engine's program: a path, a Debian package's binary (games are in
# /usr/games, which root's PATH lacks), or a program on PATH.
find_program() {
  local name=$1 path
  if [[ $name == */* ]]; then
    [[ -x $name ]] || return 1
    echo "$(cd "$(dirname "$name")" && pwd)/$(basename "$name")"
    return 0
  fi
  path=$(dpkg -L "$name" 2>/dev/null | grep -E "/(s?bin|games)/$name\$" | head -n 1 || true)
  [[ -n $path && -x $path ]] || path=$(command -v "$name" || true)
  [[ -n $path ]] || return 1
  echo "$path"
}

# An engine command with its arguments, the program replaced by its full path.
engine_command() {
  local words program
  read -r -a words <<<"$1"
  program=$(find_program "${words[0]}") || die "engine not found: ${words[0]}"
  words[0]=$program
  echo "${words[*]}"
}

tc=$(clock_text "$tc")
xboard=$(find_program xboard) || die "xboard is not installed"
command -v xvfb-run >/dev/null || die "xvfb-run is not installed (package xvfb)"
command -v xauth >/dev/null || die "xauth is not installed"
first=$(engine_command "$engine")
second=$(engine_command "$opponent")

if [[ -z $pgn ]]; then
  pgn="$repo/build/matches/$(basename "${opponent%% *}")-$(date +%Y%m%d-%H%M%S).pgn"
fi
[[ -e $pgn ]] && die "$pgn exists already; the games would be appended to it"
mkdir -p "$(dirname "$pgn")"
pgn="$(cd "$(dirname "$pgn")" && pwd)/$(basename "$pgn")"
log="$pgn.log"

# Sudden death unless moves per session are given: xboard's own default is
# 40 moves per session.
if [[ -n $mps ]]; then
  clock_args=(-tc "$tc" -mps "$mps")
  per_game=$((8 * $(clock_seconds "$tc") + 30))
else
  clock_args=(-tc "$tc" -inc 0)
  per_game=$((2 * $(clock_seconds "$tc") + 30))
fi
timeout=${timeout:-$((games * per_game + 60))}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/first" "$work/second"

# xboard does not notice an engine that dies (the game is lost on time
# later), so each engine runs under a wrapper that records how it ended.
cat >"$work/run-engine" <<'WRAPPER'
#!/bin/sh
status_file=$1
shift
"$@"
echo "$?" >>"$status_file"
WRAPPER
chmod +x "$work/run-engine"
first_cmd="$work/run-engine $work/first.status $first"
second_cmd="$work/run-engine $work/second.status $second"

# -xexit: without it xboard waits on its final-score message and never ends.
xboard_args=(
  -fcp "$first_cmd" -fd "$work/first" -scp "$second_cmd" -sd "$work/second"
  -mm -mg "$games" "${clock_args[@]}" -sgf "$pgn" -noGUI -xexit
  -autoCallFlag true "$ponder" -matchPause 1000 -saveSettingsOnExit false
  -soundProgram true -debug -nameOfDebugFile "$log"
)

echo "Match: $first vs $second, $games games, clock ${clock_args[*]}"
# The inner shell records xboard's own pid so that only xboard is stopped on
# a timeout; xvfb-run then takes its X server down itself.
# A random first display number keeps parallel matches from racing for one.
xvfb-run -a -n $((100 + RANDOM % 800)) sh -c 'echo $$ >"$0"; exec "$@"' "$work/xboard.pid" "$xboard" "${xboard_args[@]}" \
  </dev/null >"$work/xboard.out" 2>&1 &
runner=$!

timed_out=0
started=$SECONDS
for (( ; ; )); do
  kill -0 "$runner" 2>/dev/null || break
  if ((SECONDS - started >= timeout)); then
    timed_out=1
    xpid=$(cat "$work/xboard.pid" 2>/dev/null || true)
    # Without xboard's pid (it never started) stop xvfb-run itself.
    xpid=${xpid:-$runner}
    kill -TERM "$xpid" 2>/dev/null || true
    sleep 5
    kill -KILL "$xpid" 2>/dev/null || true
    break
  fi
  sleep 1
done
wait "$runner" || true
grep -v -e '^ALSA lib' -e '^aplay:' "$work/xboard.out" || true

# One line per game: round, result, the closing comment.
games_of() {
  awk '
    function flush() {
      if (round == "") return
      comment = ""
      if (match(text, /\{[^{}]*\}[ \t]*(1-0|0-1|1\/2-1\/2|\*)[ \t]*$/)) {
        comment = substr(text, RSTART, RLENGTH)
        sub(/\}[^}]*$/, "}", comment)
      }
      print round "\t" result "\t" comment
      round = ""; result = ""; text = ""
    }
    /^\[Event / { flush(); round = "?" }
    /^\[Round "/ { round = $0; gsub(/^\[Round "|"\]$/, "", round) }
    /^\[Result "/ { result = $0; gsub(/^\[Result "|"\]$/, "", result) }
    !/^\[/ { text = text " " $0 }
    END { flush() }
  ' "$1"
}

# The kind of fault a closing comment names, or nothing.
fault_of() {
  local c=${1,,}
  case $c in
    *"illegal move"* | *"invalid move"*) echo "illegal move" ;;
    *"on time"* | *"flag fell"* | *"flag-fell"*) echo "time forfeit" ;;
    *"false"*"claim"*) echo "false claim" ;;
    *disconnect*) echo "disconnect" ;;
    *exit* | *crash* | *terminat* | *died* | *killed*) echo "crash" ;;
  esac
}

# The side a comment blames: the loser, or for a drawn or unfinished game
# the colour the comment names.
blamed_side() {
  local result=$1 comment=$2
  case $result in
    1-0) echo black ;;
    0-1) echo white ;;
    *)
      case $comment in
        "{White"*) echo white ;;
        "{Black"*) echo black ;;
        *) echo both ;;
      esac
      ;;
  esac
}

declare -A tally=([white-won]=0 [white-lost]=0 [white-drawn]=0 [black-won]=0 [black-lost]=0 [black-drawn]=0)
faults=0
opponent_faults=0
played=0
unfinished=0
if [[ -f $pgn ]]; then
  while IFS=$'\t' read -r round result comment; do
    played=$((played + 1))
    # xboard alternates colours and gives the first engine white in odd rounds.
    if [[ $round =~ ^[0-9]+$ ]] && ((round % 2 == 0)); then side=black; else side=white; fi
    case $result in
      1/2-1/2) tally[$side-drawn]=$((tally[$side-drawn] + 1)) ;;
      1-0) [[ $side == white ]] && tally[$side-won]=$((tally[$side-won] + 1)) || tally[$side-lost]=$((tally[$side-lost] + 1)) ;;
      0-1) [[ $side == black ]] && tally[$side-won]=$((tally[$side-won] + 1)) || tally[$side-lost]=$((tally[$side-lost] + 1)) ;;
      *) unfinished=$((unfinished + 1)); echo "Game $round: unfinished ($result) $comment" ;;
    esac
    fault=$(fault_of "$comment")
    [[ -n $fault ]] || continue
    blamed=$(blamed_side "$result" "$comment")
    if [[ $blamed == "$side" || $blamed == both ]]; then
      faults=$((faults + 1))
      echo "Game $round: FAULT of the engine playing $side: $fault $comment"
    else
      opponent_faults=$((opponent_faults + 1))
      echo "Game $round: fault of the opponent: $fault $comment"
    fi
  done < <(games_of "$pgn")
fi

# Exit statuses of the engine processes: anything but 0 is a crash.
crashes_of() {
  [[ -f $1 ]] || return 0
  grep -v -x 0 "$1" || true
}
for code in $(crashes_of "$work/first.status"); do
  faults=$((faults + 1))
  echo "FAULT: the engine exited with status $code"
done
for code in $(crashes_of "$work/second.status"); do
  opponent_faults=$((opponent_faults + 1))
  echo "The opponent exited with status $code"
done

# A move out of turn during a game is forfeited as invalid (in the PGN), but
# where xboard drops one without a word only its log tells. Extra moves that
# cross a game's end (the engine moved before it read "result" or "force") are
# a race of the protocol and only counted.
log_count() {
  [[ -f $log ]] || { echo 0; return; }
  grep -a -c -e "$1" "$log" || true
}
out_of_turn=$(log_count 'Ignoring move out of turn by first')
if ((out_of_turn > 0)); then
  faults=$((faults + out_of_turn))
  echo "FAULT: $out_of_turn move(s) of the engine for the wrong side (see $log)"
fi
extra=$(log_count 'extra move from first')
((extra == 0)) || echo "Note: $extra move(s) of the engine arrived after its game had ended"
refused=$(log_count '<first : \(Illegal move\|Error\)')
((refused == 0)) || echo "Note: the engine answered $refused line(s) of xboard with an error (see $log)"

won=$((tally[white-won] + tally[black-won]))
lost=$((tally[white-lost] + tally[black-lost]))
drawn=$((tally[white-drawn] + tally[black-drawn]))
points=$(awk -v w="$won" -v d="$drawn" 'BEGIN { printf "%.1f", w + d / 2 }')
echo "Engine: $first"
echo "Opponent: $second"
echo "Games: $played of $games, score $points/$played (+$won -$lost =$drawn)"
echo "  as white: +${tally[white-won]} -${tally[white-lost]} =${tally[white-drawn]}"
echo "  as black: +${tally[black-won]} -${tally[black-lost]} =${tally[black-drawn]}"
echo "Faults: $faults of the engine, $opponent_faults of the opponent"
echo "PGN: $pgn"

status=0
if ((timed_out)); then
  echo "xboard did not finish within $timeout seconds"
  status=1
fi
if ((played < games || unfinished > 0)); then
  echo "Match unfinished: $((games - played + unfinished)) game(s) missing or without result"
  status=1
fi
((faults == 0)) || status=1
exit $status
