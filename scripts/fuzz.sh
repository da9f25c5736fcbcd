#!/usr/bin/env bash
# Builds the libFuzzer targets (AddressSanitizer, UBSan) in build-fuzz and runs each for a
# bounded time over a seed corpus made from examples/ and the tests' generated definition.
#     scripts/fuzz.sh [seconds per target, default 60]
# clang is used when it can build the model; otherwise (FUZZ_COMPILER=gcc forces it) GCC with
# clang's libFuzzer runtime, guided by comparison tracing.
# Exits non-zero when a target finds a problem; the reproducer is left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build-fuzz
targets=(fuzz_ruxj fuzz_ports fuzz_rux fuzz_attributetype)
common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_FUZZ=ON
        -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF)

build_with() {
    local compiler="$1"
    # A build folder configured for the other compiler starts afresh.
    if [ "$(cat "$build/compiler" 2>/dev/null)" != "$compiler" ]; then
        rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
        echo "$compiler" >"$build/compiler"
    fi
    if [ "$compiler" = clang ]; then
        cmake -S . -B "$build" "${common[@]}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
            -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
    else
        cmake -S . -B "$build" "${common[@]}" -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
            -DCMAKE_CXX_FLAGS="-fsanitize-coverage=trace-cmp" >/dev/null
    fi
    cmake --build "$build" --target "${targets[@]}" --parallel "$(nproc)" >"$build/build.log" 2>&1
}

mkdir -p "$build"
compiler="${FUZZ_COMPILER:-clang}"
if [ "$compiler" = clang ] && ! build_with clang; then
    echo "clang could not build the fuzz targets (see $build/build.log); building with GCC instead."
    compiler=gcc
fi
if [ "$compiler" = gcc ]; then
    build_with gcc || { tail -30 "$build/build.log"; exit 1; }
fi
extra=()
[ "$compiler" = gcc ] && extra=(-use_value_profile=1)

# Seeds, and a dictionary of the keys and kinds the samples use.
corpus="$build/corpus"
mkdir -p "$build/findings"
for target in "${targets[@]}"; do mkdir -p "$corpus/$target"; done
cp examples/*.ruxj "$corpus/fuzz_ruxj/"
cp examples/*.ruxj "$corpus/fuzz_ports/"
cp examples/*.rux "$corpus/fuzz_rux/"
# The tests' generated definition, where the normal build has its seed writer.
if [ -x build/tests/xformdef/xformdef_write_fuzz_seeds ]; then
    build/tests/xformdef/xformdef_write_fuzz_seeds "$corpus/fuzz_ruxj" "$corpus/fuzz_ports"
fi
for text in buffer 'varchar(20)' 'number(10,2)' 'number(,2)' 'type99(1)' 'NVARCHAR( 5 )'; do
    printf '%s' "$text" >"$corpus/fuzz_attributetype/$(printf '%s' "$text" | md5sum | cut -c1-8)"
done
dict="$build/ruxj.dict"
grep -ohE '"[A-Za-z_:]+"' examples/*.ruxj | sort -u | sed 's/^/kw=/' >"$dict"
printf 'kw="NaN"\nkw="-0"\nkw="Infinity"\nkw="parameter"\nkw="constant"\nkw="terms"\nkw="term"\n' >>"$dict"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in "${targets[@]}"; do
    echo "== $target ($compiler): ${seconds}s"
    options=(-max_total_time="$seconds" -rss_limit_mb=2048 -max_len=131072 -timeout=10
             -artifact_prefix="$build/findings/$target-" -print_final_stats=1 "${extra[@]}")
    case "$target" in fuzz_ruxj | fuzz_ports) options+=(-dict="$dict") ;; esac
    if ! "$build/fuzz/$target" "${options[@]}" "$corpus/$target" 2>"$build/$target.log"; then
        echo "$target found a problem; see $build/$target.log and $build/findings/"
        tail -40 "$build/$target.log"
        status=1
    else
        grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$target.log" || true
    fi
done
exit "$status"
