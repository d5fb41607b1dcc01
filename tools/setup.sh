#!/usr/bin/env bash
# Installs what is missing, builds, then runs the program ("run"), the
# whole test suite ("test"), or the suite under pt_BR.UTF-8 with Tokyo's
# clock and under C with São Paulo's ("test-locales"). "sanitize" builds the
# tests that open no window with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/ and runs them; "fuzz" builds
# every fuzz target with Clang in build-fuzz/ and runs each for a fixed
# number of inputs. Safe to call again: it only installs packages that are
# not there yet.
set -euo pipefail

MODE="${1:-build}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${PARVOLIN_BUILD_DIR:-$ROOT/build}"

PACKAGES=(cmake g++ make pkg-config qt6-base-dev libqt6sql6-sqlite libjpeg-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-liberation xvfb xauth qt6-translations-l10n
          poppler-utils libjpeg-turbo-progs python3 locales
          desktop-file-utils appstream dpkg-dev tzdata lintian
          clang libclang-rt-dev)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ "${#missing[@]}" -gt 0 ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# A Brazilian C locale, so that the tests can check that no number text
# follows the C library's decimal comma.
if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO localedef -i pt_BR -f UTF-8 pt_BR.UTF-8 || echo "pt_BR.UTF-8 locale not generated; those tests will be skipped"
fi

# CI builds with warnings as errors; a desktop build only shows them.
WERROR=OFF
if [ "${CI:-}" = "true" ]; then WERROR=ON; fi
JOBS="$(nproc)"

case "$MODE" in
    sanitize)
        SAN="${PARVOLIN_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
        cmake -S "$ROOT" -B "$SAN" -DCMAKE_BUILD_TYPE=Release -DPARVOLIN_SANITIZE=ON -DPARVOLIN_WERROR="$WERROR"
        cmake --build "$SAN" -j "$JOBS" --target parvolin_offscreen_tests
        cd "$SAN"
        # Any finding fails its test. Qt's own allocations that live until
        # the end are no leak of this program's.
        export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
        exec ctest --output-on-failure -j "$JOBS" -L '^offscreen$'
        ;;
    fuzz)
        FUZZ="${PARVOLIN_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
        cmake -S "$ROOT" -B "$FUZZ" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
        cmake --build "$FUZZ" -j "$JOBS" --target parvolin_fuzz_all
        exec cmake --build "$FUZZ" --target parvolin_fuzz_smoke
        ;;
esac

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DPARVOLIN_WERROR="$WERROR"
cmake --build "$BUILD" -j "$JOBS"

case "$MODE" in
    run)
        exec "$BUILD/parvolin"
        ;;
    test)
        cd "$BUILD"
        if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
            exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
                ctest --output-on-failure -j "$JOBS"
        fi
        exec ctest --output-on-failure -j "$JOBS"
        ;;
    test-locales)
        # The suite again in the users' own locale with the computer's clock
        # far from Brazil's (the "test" run has the machine's own, C in CI);
        # PARVOLIN_LOCALES names other pairs, "pt_BR.UTF-8:Asia/Tokyo
        # C:America/Sao_Paulo" for both. No verdict may hang on either.
        if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
            echo "the pt_BR.UTF-8 locale is missing" >&2
            exit 1
        fi
        cd "$BUILD"
        for setting in ${PARVOLIN_LOCALES:-pt_BR.UTF-8:Asia/Tokyo}; do
            loc="${setting%%:*}"
            zone="${setting#*:}"
            echo "== ctest under LANG=LC_ALL=$loc TZ=$zone"
            env LANG="$loc" LC_ALL="$loc" TZ="$zone" \
                xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" ctest --output-on-failure -j "$JOBS"
        done
        ;;
    build)
        ;;
    *)
        echo "usage: $0 [run|test|test-locales|build|sanitize|fuzz]" >&2
        exit 2
        ;;
esac
