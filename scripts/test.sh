#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, the same tests in an
# AddressSanitizer/UBSan build, and short runs of every fuzz target when clang is present.
#     scripts/test.sh [--quick]     --quick: the normal build and its tests only
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
[ "${1:-}" = --quick ] && quick=1
scripts/install-deps.sh
unset PYTHONPATH PYTHONHOME PYTHONSTARTUP
jobs="$(nproc)"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

echo "== build"
scripts/build.sh "${launcher[@]}"
echo "== tests"
(cd build && ctest --output-on-failure --parallel "$jobs" --timeout 300)
[ "$quick" = 1 ] && exit 0

echo "== tests under AddressSanitizer and UBSan (build-asan)"
# -O1 with line tables: what the sanitizers want for readable reports, and quicker to build.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" \
    -DCMAKE_C_FLAGS="-O1 -g1" -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-asan --parallel "$jobs"
(cd build-asan && ctest --output-on-failure --parallel "$jobs" --timeout 600)

if command -v clang++ >/dev/null; then
    echo "== fuzz targets, 20 s each"
    scripts/fuzz.sh 20
fi
