#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, ASan, UBSan) in build-fuzz/ and runs each
# for SECONDS (default 60). Any crash, leak, sanitizer report, hang longer than 10 s or allocation
# beyond the limits fails the run; the input that did it lands in build-fuzz/funde/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      e.g. scripts/fuzz.sh 600 fuzz_kv1
# The targets' new inputs collect in build-fuzz/korpus/<target>/ and are reused by the next run;
# the committed seeds in fuzz/corpus/ are only read.
set -euo pipefail
cd "$(dirname "$0")/.."
sekunden="${1:-60}"
shift || true

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (scripts/deps.sh --fuzz)" >&2; exit 2; }
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DKV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"${JOBS:-2}"

ziele=("$@")
((${#ziele[@]})) || ziele=(fuzz_kv1 fuzz_kvf fuzz_tvw fuzz_szenario fuzz_rahmen fuzz_antwort)

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
mkdir -p build-fuzz/funde
fehler=0
for ziel in "${ziele[@]}"; do
  saat="fuzz/corpus/${ziel#fuzz_}"
  korpus="build-fuzz/korpus/$ziel"
  mkdir -p "$korpus"
  echo "== $ziel: $sekunden s"
  if ! "build-fuzz/fuzz/$ziel" "$korpus" "$saat" \
        -max_total_time="$sekunden" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
        -max_len=16384 -print_final_stats=1 -artifact_prefix="build-fuzz/funde/$ziel-" \
        2> "build-fuzz/$ziel.log"; then
    echo "!! $ziel failed; see build-fuzz/$ziel.log and build-fuzz/funde/" >&2
    tail -n 40 "build-fuzz/$ziel.log" >&2
    fehler=1
  else
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+ *DONE' "build-fuzz/$ziel.log" || true
  fi
done
exit "$fehler"
