#!/usr/bin/env bash
# Installs missing dependencies, configures into build/, builds with all cores and runs
# every test. Exits non-zero on any failure.
#
# scripts/test.sh --sanitize does the same in build-sanitize/, with every target built
# under the address and undefined-behaviour sanitizers: a memory fault, a leak or any
# undefined behaviour fails its test. Leaks that lie wholly inside third-party libraries
# are suppressed by scripts/lsan.supp (each entry says why).
#
# Either run fails when the tests left a file in the checkout or changed one there (what
# `git status` shows after the run and did not before it).
#
# scripts/test.sh --tsan builds the test programs whose cases start threads (those of the
# RQ library, the web viewer's, the quadrature caches', the Python dictionaries', the
# framework tools' and the kernel layer's) in build-tsan/ under the thread sanitizer and
# runs them: any report of a data race or of a lock-order inversion fails the run.
#
# VARN_JOBS sets the number of parallel build and test jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

sanitize=0
tsan=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    --tsan) tsan=1 ;;
    *) echo "usage: scripts/test.sh [--sanitize | --tsan]" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh

jobs=${VARN_JOBS:-$(nproc 2>/dev/null || echo 4)}

# Configures the build tree $1 with the options that follow. A new tree is generated for
# Ninja, which starts a target's compilations while the libraries it links are still being
# built (Make waits for them), so that every job stays busy; a tree configured before keeps
# its generator.
configure() {
  local tree=$1
  shift
  local generator=()
  if [ ! -e "$tree/CMakeCache.txt" ]; then
    generator=(-G Ninja)
  fi
  cmake -S . -B "$tree" "${generator[@]}" "$@"
}

# What git reports changed or new in the checkout (nothing outside a git checkout).
checkout_state() {
  if git -C "$root" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    git -C "$root" status --porcelain
  fi
}

# Gives ctest the times of the slowest cases (test/CaseCosts.txt, column $2: 2 optimised,
# 3 sanitized) in a tree that has none of its own yet, so that it starts them first.
seed_costs() {
  local costs="$1/Testing/Temporary/CTestCostData.txt"
  if [ ! -e "$costs" ]; then
    mkdir -p "$(dirname "$costs")"
    { grep -v '^#' test/CaseCosts.txt | awk -v c="$2" 'NF == 3 { print $1, 1, $c }'; echo "---"; } > "$costs"
  fi
}

# Runs every test in the build tree $1. Tests write only into temporary folders of their
# own: a file that the run adds to the checkout or changes there fails it, by name.
run_tests() {
  local before after status=0
  before=$(checkout_state)
  (cd "$1" && ctest --output-on-failure --parallel "$jobs") || status=$?
  after=$(checkout_state)
  if [ "$before" != "$after" ]; then
    echo "test.sh: the tests changed the checkout (git status before and after):" >&2
    diff <(echo "$before") <(echo "$after") >&2 || true
    [ "$status" -ne 0 ] || status=1
  fi
  return "$status"
}

if [ "$tsan" -eq 1 ]; then
  # The test programs whose cases start threads (the others run on one thread, where the
  # thread sanitizer has nothing to find), as "folder under test/, program, filter,
  # shards". Each runs whole, but for the kernel layer's: its readers of foreign files
  # recover from the faults of the geometry library by exceptions thrown out of signal
  # handlers, which the thread sanitizer cannot follow (it takes the rest of such a reader
  # child for a signal handler and reports every allocation there), so only its case of
  # loads from several threads runs. The programs whose run takes longest are split into
  # shards, each a process that runs its share of the cases in order (GoogleTest's
  # GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX), the longest first.
  programs=(
    "rq_lite/surfaces test_rq_lite_surfaces * 6"
    "rq_lite/bspline test_rq_lite_bspline * 2")
  for p in base object topology cmesh curved; do
    programs+=("rq_lite/$p test_rq_lite_$p * 1")
  done
  programs+=(
    "rk test_rk * 1"
    "src/BasisFunction test_src_BasisFunction * 1"
    "src/Python test_src_Python * 1"
    "src/tools test_src_tools * 1"
    "platform/kelvane test_kelvane KVFilesMalformed.LoadsInSeveralThreadsAtOnce 1")
  targets=()
  for entry in "${programs[@]}"; do
    read -r _ target _ <<< "$entry"
    targets+=("$target")
  done
  configure build-tsan -DCMAKE_BUILD_TYPE=Release -DVARN_SANITIZE=thread \
    -DVARN_SANITIZE_TEST_OPTIMIZE=-O1
  cmake --build build-tsan --parallel "$jobs" --target "${targets[@]}"
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
  export OPENBLAS_NUM_THREADS=1
  before=$(checkout_state)
  status=0
  # The programs and their shards run side by side, $jobs at a time, each into a log of its
  # own that is printed when it ends.
  logs=$(mktemp -d)
  trap 'rm -rf "$logs"' EXIT
  declare -A running=()
  finish_one() {
    local pid rc=0
    wait -n -p pid "${!running[@]}" || rc=$?
    local run=${running[$pid]}
    unset "running[$pid]"
    echo "test.sh: $run under the thread sanitizer"
    cat "$logs/${run// /_}.log"
    if [ "$rc" -ne 0 ]; then
      echo "test.sh: $run failed under the thread sanitizer (exit $rc)" >&2
      status=1
    fi
  }
  for entry in "${programs[@]}"; do
    read -r folder program filter shards <<< "$entry"
    for ((shard = 0; shard < shards; shard++)); do
      run=$program
      [ "$shards" -eq 1 ] || run="$program shard $((shard + 1)) of $shards"
      [ "${#running[@]}" -lt "$jobs" ] || finish_one
      (cd "build-tsan/test/$folder" && GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard \
        exec "./$program" --gtest_brief=1 "--gtest_filter=$filter") > "$logs/${run// /_}.log" 2>&1 &
      running[$!]=$run
    done
  done
  while [ "${#running[@]}" -gt 0 ]; do
    finish_one
  done
  if [ "$before" != "$(checkout_state)" ]; then
    echo "test.sh: the tests changed the checkout" >&2
    status=1
  fi
  exit "$status"
fi

if [ "$sanitize" -eq 0 ]; then
  configure build -DCMAKE_BUILD_TYPE=Release
  cmake --build build --parallel "$jobs"
  # The tests run side by side on every core: OpenBLAS's worker threads would only
  # compete with them (and spin while they wait). One BLAS thread per test.
  export OPENBLAS_NUM_THREADS=${OPENBLAS_NUM_THREADS:-1}
  seed_costs build 2
  run_tests build
  exit 0
fi

configure build-sanitize -DCMAKE_BUILD_TYPE=Release -DVARN_SANITIZE=address,undefined
cmake --build build-sanitize --parallel "$jobs"
# Every test program ends with the leak check. Allocation stacks are recorded in full
# (third-party libraries keep no frame pointers), so that the suppressions can name the
# library function a leak lies in; ctest runs the programs that start no such library with
# frame-pointer stacks, several times as fast (varn_test's FULL_STACKS). Python allocates through malloc, so that the checks see
# its objects and what its start-up keeps stays reachable. The run checks our code, and
# OpenBLAS's worker threads only slow it down: one BLAS thread.
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export PYTHONMALLOC=malloc
export OPENBLAS_NUM_THREADS=1
seed_costs build-sanitize 3
run_tests build-sanitize
