#!/usr/bin/env bash
# Installs what is missing, builds, lints the QML modules, and runs every test: once
# in a normal build and once under AddressSanitizer + UndefinedBehaviorSanitizer,
# failing on any report.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
jobs="$(nproc)"

scripts/build.sh build
scripts/qmllint.sh build
(cd build && ctest --output-on-failure -j "$jobs")

scripts/build.sh build-asan -DZORVEK_SANITIZE=ON -DZORVEK_BENCH=OFF
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-asan && ctest --output-on-failure -j "$jobs")
echo "All tests passed (normal and sanitizer builds)."
