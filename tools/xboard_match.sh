#!/usr/bin/env bash
# Plays a match under the real xboard on virtual X displays and checks the
# games: the run fails when one of the engine's games ends by an illegal move,
# a time forfeit, a false claim, a crash or a disconnect, or when the match
# did not finish. Reading the games is tools/match_report.py's job.
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: tools/xboard_match.sh [options]
  -e, --engine CMD       engine under test (default: build/quorvath of this
                         tree); a path or an installed engine's name,
                         optionally with arguments ("build/quorvath -h 5")
  -o, --opponent CMD     fairymax, hoichess, phalanx or a path (default
                         fairymax; fairymax runs under setarch -R, as it
                         crashes at random with address randomisation on)
  -g, --games N          number of games, colours alternate (default 2)
  -t, --tc MIN           minutes per session: 1, 0.5 or 0:30 (default 1)
  -m, --mps M            moves per session; without it (and without --inc)
                         the game is sudden death
      --inc SEC          seconds added after each move (not with --mps)
      --openings FILE    start positions, one FEN or EPD line each (# starts
                         a comment); each is played twice, colours reversed,
                         in file order, from the first again when they run out
                         (tools/openings/balanced.epd: 50 opening positions)
  -c, --concurrency N    N xboard instances side by side (default 1)
  -p, --pgn FILE         where to keep the games (default
                         build/matches/<opponent>-<date>-<time>.pgn);
                         xboard's logs go beside it as FILE.log
      --no-ponder        switch pondering off for both engines
      --uci              run the engine as a UCI engine (xboard's -fUCI,
                         through the polyglot adapter)
      --opponent-uci     the opponent is a UCI engine (stockfish)
      --engine-options OPTS
                         option settings for the engine under test, as
                         --opponent-options takes them, e.g.
                         "Move Overhead=250"
      --opponent-options OPTS
                         option settings for the opponent, comma separated
                         name=value pairs as xboard takes them, e.g.
                         "UCI_LimitStrength=true,UCI_Elo=1500"
      --timeout SEC      stop the match after SEC seconds (default from the
                         number of games and the clock)
  -h, --help             this text
Exit status: 0 clean match, 1 a fault of the engine or a game missing,
2 bad usage or missing tools, 3 stopped at the time limit (no fault seen).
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
inc=""
openings=""
concurrency=1
pgn=""
ponder=-ponder
timeout=""
engine_uci=false
opponent_uci=false
opponent_options=""
engine_options=""

while (($#)); do
  case $1 in
    -e | --engine) engine=${2:?}; shift 2 ;;
    -o | --opponent) opponent=${2:?}; shift 2 ;;
    -g | --games) games=${2:?}; shift 2 ;;
    -t | --tc) tc=${2:?}; shift 2 ;;
    -m | --mps) mps=${2:?}; shift 2 ;;
    --inc) inc=${2:?}; shift 2 ;;
    --openings) openings=${2:?}; shift 2 ;;
    -c | --concurrency) concurrency=${2:?}; shift 2 ;;
    -p | --pgn) pgn=${2:?}; shift 2 ;;
    --no-ponder) ponder=-xponder; shift ;;
    --timeout) timeout=${2:?}; shift 2 ;;
    --uci) engine_uci=true; shift ;;
    --opponent-uci) opponent_uci=true; shift ;;
    --opponent-options) opponent_options=${2:?}; shift 2 ;;
    --engine-options) engine_options=${2:?}; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

positive='^[1-9][0-9]*$'
[[ $games =~ $positive ]] || die "games must be a positive number: $games"
[[ -z $mps || $mps =~ $positive ]] || die "moves per session must be a positive number: $mps"
[[ -z $inc || $inc =~ ^[0-9]+$ ]] || die "the increment must be whole seconds: $inc"
[[ -z $inc || -z $mps ]] || die "--inc and --mps exclude each other"
[[ $concurrency =~ $positive ]] || die "concurrency must be a positive number: $concurrency"
[[ -z $timeout || $timeout =~ $positive ]] || die "the timeout must be a positive number of seconds: $timeout"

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
# Debian's fairymax segfaults in most starts with address randomisation on,
# and its crashes must not decide a match about the other engine.
engine_command() {
  local words program
  read -r -a words <<<"$1"
  program=$(find_program "${words[0]}") || die "engine not found: ${words[0]}"
  words[0]=$program
  if [[ $(basename "$program") == fairymax ]] && command -v setarch >/dev/null; then
    words=("$(command -v setarch)" -R "${words[@]}")
  fi
  echo "${words[*]}"
}

tc=$(clock_text "$tc")
xboard=$(find_program xboard) || die "xboard is not installed"
command -v xvfb-run >/dev/null || die "xvfb-run is not installed (package xvfb)"
command -v xauth >/dev/null || die "xauth is not installed"
command -v python3 >/dev/null || die "python3 is not installed"
if [[ $engine_uci == true || $opponent_uci == true ]]; then
  adapter=$(find_program polyglot) || die "polyglot is not installed (xboard runs UCI engines through it)"
  # xboard starts the adapter by its bare name; Debian puts it in /usr/games.
  PATH="$(dirname "$adapter"):$PATH"
fi
report="$repo/tools/match_report.py"
first=$(engine_command "$engine")
second=$(engine_command "$opponent")

if [[ -z $pgn ]]; then
  pgn="$repo/build/matches/$(basename "${opponent%% *}")-$(date +%Y%m%d-%H%M%S).pgn"
fi
[[ -e $pgn ]] && die "$pgn exists already"
mkdir -p "$(dirname "$pgn")"
pgn="$(cd "$(dirname "$pgn")" && pwd)/$(basename "$pgn")"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

positions=0
if [[ -n $openings ]]; then
  [[ -r $openings ]] || die "cannot read $openings"
  python3 "$report" openings "$openings" >"$work/openings.fen" || die "bad opening suite $openings"
  positions=$(wc -l <"$work/openings.fen")
fi

# A game's clock, per side, for a long game of 200 moves: the default limit
# only has to catch a hang, never a game that is merely long or slow.
base=$(clock_seconds "$tc")
if [[ -n $mps ]]; then
  clock_args=(-tc "$tc" -mps "$mps")
  per_side=$((base * ((200 + mps - 1) / mps)))
else
  # Sudden death unless an increment is given: xboard's own default is 40
  # moves per session.
  clock_args=(-tc "$tc" -inc "${inc:-0}")
  per_side=$((base + 200 * ${inc:-0}))
fi
per_game=$((2 * per_side + 60))
# One xboard per game, N of them at a time.
rounds=$(((games + concurrency - 1) / concurrency))
timeout=${timeout:-$((rounds * (per_game + 30) + 60))}
deadline=$((SECONDS + timeout))

# xboard does not notice an engine that dies (the game is lost on time
# later), so each engine runs under a wrapper that records how and when it
# ended: an engine stopped with xboard at the limit is no crash.
cat >"$work/run-engine" <<'WRAPPER'
#!/bin/sh
status_file=$1
shift
"$@"
echo "$? $(date +%s)" >>"$status_file"
WRAPPER
chmod +x "$work/run-engine"

# stop_xboard JOB: ends the job's xboard, or xvfb-run if xboard never started;
# xvfb-run then takes its X server down itself.
stop_xboard() {
  local dir=$1 runner=$2 xpid
  xpid=$(cat "$dir/xboard.pid" 2>/dev/null || true)
  xpid=${xpid:-$runner}
  kill -TERM "$xpid" 2>/dev/null || true
  sleep 5
  kill -KILL "$xpid" 2>/dev/null || true
}

# run_game N: game N + 1 under its own xboard, display and engine folders in
# $work/job-N. Games 2k + 1 and 2k + 2 start from the suite's position k
# (counted from the top again when it runs out), the engine white in the
# first of them and black, as xboard's second engine, in the other.
run_game() {
  local n=$1 dir="$work/job-$1" side=white runner
  ((n % 2 == 0)) || side=black
  mkdir -p "$dir/white" "$dir/black"
  printf 'round %d\nengine %s\n' $((n + 1)) "$side" >"$dir/job"
  if ((SECONDS >= deadline)); then
    date +%s >"$dir/limit"
    return
  fi
  local engine_cmd="$work/run-engine $dir/engine.status $first"
  local opponent_cmd="$work/run-engine $dir/opponent.status $second"
  local white_cmd=$engine_cmd black_cmd=$opponent_cmd
  local white_uci=$engine_uci black_uci=$opponent_uci white_opts=$engine_options black_opts=$opponent_options
  if [[ $side != white ]]; then
    white_cmd=$opponent_cmd; black_cmd=$engine_cmd
    white_uci=$opponent_uci; black_uci=$engine_uci
    white_opts=$opponent_options; black_opts=$engine_options
  fi
  local args=(
    -fcp "$white_cmd" -fd "$dir/white" -scp "$black_cmd" -sd "$dir/black"
    -mm -mg 1 "${clock_args[@]}" -sgf "$dir/games.pgn" -noGUI -xexit
    -autoCallFlag true "$ponder" -saveSettingsOnExit false
    -soundProgram true -debug -nameOfDebugFile "$dir/xboard.log"
  )
  # Bare flags: xboard takes no value after -fUCI and -sUCI.
  [[ $white_uci == false ]] || args+=(-fUCI)
  [[ $black_uci == false ]] || args+=(-sUCI)
  [[ -z $white_opts ]] || args+=(-firstOptions "$white_opts")
  [[ -z $black_opts ]] || args+=(-secondOptions "$black_opts")
  if ((positions)); then
    sed -n "$((n / 2 % positions + 1))p" "$work/openings.fen" >"$dir/start.fen"
    args+=(-lpf "$dir/start.fen" -lpi 1)
  fi
  # -xexit: without it xboard waits on its final-score message and never
  # ends. The inner shell records xboard's own pid so that only xboard is
  # stopped at the limit. Instances starting together can race for one
  # display number: a run whose X server never came up is tried again.
  for _ in 1 2 3; do
    rm -f "$dir/xboard.pid"
    xvfb-run -a -n $((100 + RANDOM % 3000)) sh -c 'echo $$ >"$0"; exec "$@"' "$dir/xboard.pid" \
      "$xboard" "${args[@]}" </dev/null >>"$dir/xboard.out" 2>&1 &
    runner=$!
    while kill -0 "$runner" 2>/dev/null; do
      if ((SECONDS >= deadline)); then
        date +%s >"$dir/limit"
        stop_xboard "$dir" "$runner"
        break
      fi
      sleep 1
    done
    wait "$runner" 2>/dev/null || true
    [[ ! -f $dir/xboard.pid && ! -f $dir/limit ]] || break
  done
  grep -v -e '^ALSA lib' -e '^aplay:' -e ': final score ' "$dir/xboard.out" || true
  # Progress: one line per game as it ends (the verdicts come at the end).
  local result
  result=$(sed -n 's/^\[Result "\(.*\)"\]$/\1/p' "$dir/games.pgn" 2>/dev/null | head -n 1)
  echo "game $((n + 1)) of $games (engine $side): ${result:-no result}"
}

# Worker w plays games w, w + N, w + 2N, ... one after another.
worker() {
  local n
  for ((n = $1; n < games; n += concurrency)); do
    run_game "$n"
  done
}

echo "Match: $first$([[ $engine_uci == true ]] && echo ' (UCI)')${engine_options:+ [$engine_options]} vs $second$([[ $opponent_uci == true ]] && echo ' (UCI)')${opponent_options:+ [$opponent_options]}, $games games, clock ${clock_args[*]}${openings:+, openings $openings}, $concurrency at a time, limit $timeout s"
workers=()
for ((w = 0; w < concurrency && w < games; w++)); do
  worker "$w" &
  workers+=($!)
done
for pid in "${workers[@]}"; do
  wait "$pid" || true
done

jobs=()
for ((n = 0; n < games; n++)); do
  jobs+=("$work/job-$n")
done
python3 "$report" report --games "$games" --pgn "$pgn" --engine "$first" --opponent "$second" \
  --limit "$timeout" "${jobs[@]}"
