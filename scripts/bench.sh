#!/usr/bin/env bash
# The benchmarks, one subcommand each. Each builds what it runs in the one folder that all of
# them share (the bench preset: a Release build without the tests, whose application reports its
# first paint and quits) and prints figures, as ratios against a baseline measured in the same
# run. Figures only; nothing here passes or fails on them, and no test runs this.
#
#   scripts/bench.sh probes [--quick]
#   scripts/bench.sh hostile [--quick] [--in-process]
#   scripts/bench.sh launch [--quick] [--offscreen]
#   scripts/bench.sh scaling [--quick] [--runs N] [--small MIB] [--large MIB] [ROW...]
#
# probes   the agent probe on a 32 MiB configuration file against reading the same file whole
#          and counting its lines, and the VirusScan probe on a 32 MiB XML receipt, on one in
#          UTF-16 XML and on a 32 MiB old-style text one, each against reading it whole: median
#          wall time and peak resident memory, and each peak against the file's size. --quick:
#          fewer runs, for a check that the benchmark works.
# hostile  the real application on hostile Macs made for the run (devices and FIFOs at the
#          three paths, files at and over the size bound, property lists built to exhaust a
#          parser), each mounted onto the fixed paths by scripts/run-with-machine.sh: the
#          processor time and peak resident memory of the whole run, whether they stayed under
#          1 s and under twice the files' size plus 200 MiB, and the three texts the window
#          showed at its first paint. --quick: only the cases that spoil the receipt and the
#          system version file. --in-process: the delegate in a child process instead of the
#          application (no window, no sandbox); taken anyway, and said so, where private mounts
#          cannot be made.
# launch   the checker's launch against a bare window with the same three fields, at the same
#          size, in alternating turns: time from the process's start to the first paint of the
#          window with its verdict, and peak resident memory, each ratio the median of the rounds'
#          own; once without the accessibility bus, once with it on and the fields read over it
#          after the first paint (a session bus of its own, dbus-run-session); and the shared
#          libraries each process had loaded by its first paint. 400 rounds, about three minutes.
#          --quick: 10 launches. --offscreen: the toolkit's offscreen platform instead of an
#          X server of its own (scripts/with-xvfb.sh).
# scaling  the property-list reading alone, in process: for each construct of each encoding, the
#          median processor time of reading a receipt made mostly of it at 4 MiB divided by the
#          time at 1 MiB; about 4 is linear, beside a copy of the file as the yardstick. ROW: a
#          construct (references, keys, nesting...) or an encoding (XML, binary, old-style,
#          strings). --quick: one run of each size.
#
# SIERRA_BENCH_BUILD names the build folder (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${SIERRA_BENCH_BUILD:-build-bench}
# The programs' runtime folder, so that nothing of the caller's session is shared with them.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

usage() {
    sed -n 's/^#   \(scripts\/bench.sh .*\)/usage: \1/p' "$0" >&2
    exit 2
}

build_benchmarks() {
    cmake --preset bench -B "$build" >/dev/null
    cmake --build "$build" --target "$@" >/dev/null
}

bench_probes() {
    case "${1:-}" in
    "" | --quick) ;;
    *) usage ;;
    esac
    build_benchmarks probe_benchmark
    "$build/tests/benchmarks/probe_benchmark" "$@"
}

bench_hostile() {
    local only=() in_process=0 argument
    for argument in "$@"; do
        case "$argument" in
        --quick) only=(--only ": bplist") ;;
        --in-process) in_process=1 ;;
        *) usage ;;
        esac
    done
    build_benchmarks sierra-readiness hostile_benchmark

    if [[ $in_process -eq 0 ]] && ! scripts/run-with-machine.sh --check; then
        echo "private mounts cannot be made here: falling back to the delegate in a child process"
        in_process=1
    fi
    if [[ $in_process -eq 1 ]]; then
        "$build/tests/benchmarks/hostile_benchmark" "${only[@]}" --in-process
        return
    fi

    echo "the application under the offscreen platform, through scripts/run-with-machine.sh"
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch" \
        "$build/tests/benchmarks/hostile_benchmark" "${only[@]}" -- \
        scripts/run-with-machine.sh '{machine}' "$PWD/$build/app/sierra-readiness"
}

bench_launch() {
    local launches=400 platform=xvfb argument
    for argument in "$@"; do
        case "$argument" in
        --quick) launches=10 ;;
        --offscreen) platform=offscreen ;;
        *) usage ;;
        esac
    done
    build_benchmarks sierra-readiness bare_window launch_benchmark

    # The same session for both programs: no accessibility bridge, session bus or desktop
    # settings of the caller's session may favour either. The benchmark turns the bridge on for
    # the runs that need it, on a session bus of its own.
    unset QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON DBUS_SESSION_BUS_ADDRESS
    unset AT_SPI_BUS_ADDRESS
    export XDG_RUNTIME_DIR="$scratch"
    local run=(
        dbus-run-session -- "$build/tests/benchmarks/launch_benchmark" "$launches"
        "$build/app/sierra-readiness" "$build/tests/benchmarks/bare_window"
        "$PWD/tests/benchmarks/read_fields.py"
    )
    if [[ "$platform" == offscreen ]]; then
        echo "platform: offscreen"
        QT_QPA_PLATFORM=offscreen "${run[@]}"
        return
    fi
    echo "platform: an Xvfb of its own"
    unset QT_QPA_PLATFORM
    # The session bus's own notes on starting the accessibility bus are not figures.
    scripts/with-xvfb.sh "${run[@]}" 2> >(grep -v -e '^dbus-daemon\[' -e '^SpiRegistry' >&2)
}

bench_scaling() {
    build_benchmarks scaling_benchmark
    "$build/tests/benchmarks/scaling_benchmark" "$@"
}

[[ $# -ge 1 ]] || usage
benchmark=$1
shift
case "$benchmark" in
probes) bench_probes "$@" ;;
hostile) bench_hostile "$@" ;;
launch) bench_launch "$@" ;;
scaling) bench_scaling "$@" ;;
*) usage ;;
esac
