# A thin front for the CMake presets. Each target installs the Debian packages it lacks.
#   make demo [BOARD=name]   the example on the simulated machine through the real DLL -> build/demo.png
#   make test                every test: native with sanitizers, then 32-bit against the real DLL,
#                            then the formatting check
#   make bench               the benchmarks, on the optimised native library
#   make fuzz [FUZZ_JOBS=4 FUZZ_SECONDS=1800]   the GL fuzz target (clang, libFuzzer, sanitizers);
#                            new inputs go to build/fuzz/corpus, faults to build/fuzz/findings
#   make format              reformat the sources in place
#   make tidy [TIDY_FOLDERS='src|sim'] [JOBS=4]   clang-tidy with the checks of .clang-tidy over
#                            every folder; fails on any finding, which build/native/tidy.log
#                            keeps. No part of make test
#   make test-folder FOLDER=driver   one folder of tests/, native then 32-bit: a quick round

BOARD ?=
JOBS ?= $(shell nproc)
SHELL := /bin/bash

PACKAGES := g++-multilib g++-mingw-w64-i686-win32 qemu-user googletest libgtest-dev libgmock-dev \
            libbenchmark-dev libstb-dev ninja-build cmake clang-format
FUZZ_PACKAGES := clang libclang-rt-14-dev
TIDY_PACKAGES := clang-tidy clang
TIDY_FOLDERS ?= src|sim|tests|examples|bench|fuzz
TIDY_TREE ?= build/native
FUZZ_JOBS ?= 4
FUZZ_SECONDS ?= 1800

SOURCES = $(shell { git ls-files -co --exclude-standard -- '*.h' '*.c' '*.cpp' 2>/dev/null || \
              find src sim tests examples bench fuzz -name '*.h' -o -name '*.c' -o -name '*.cpp'; \
            } 2>/dev/null | grep -v '^build/')

.PHONY: all deps native dll sim32 demo test test-native test-sim32 test-folder format format-check \
        bench dll-size fuzz tidy clean

all: native dll sim32

deps:
	@missing=$$(for p in $(PACKAGES) $(EXTRA_PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  if [ "$$(id -u)" = 0 ]; then sudo=; else sudo=sudo; fi; \
	  export DEBIAN_FRONTEND=noninteractive; \
	  $$sudo apt-get update -q && $$sudo apt-get install -y -q $$missing; \
	fi

native: deps
	cmake --preset native
	cmake --build --preset native -j $(JOBS)

dll: deps
	cmake --preset dll
	cmake --build --preset dll -j $(JOBS)

# The 32-bit tree loads build/dll/QUIRNDAL.dll and its tests look at it, so that comes first.
sim32: dll
	cmake --preset sim32
	cmake --build --preset sim32 -j $(JOBS)

# Only the example is built in the 32-bit tree; the DLL it loads comes from the dll tree.
demo: dll
	cmake --preset sim32
	cmake --build --preset sim32 -j $(JOBS) --target demo
	qemu-i386 build/sim32/examples/demo $(if $(BOARD),--board "$(BOARD)") --dll build/dll/QUIRNDAL.dll \
	    --png build/demo.png

test-native: native
	ctest --test-dir build/native -j $(JOBS) --output-on-failure

test-sim32: sim32
	ctest --test-dir build/sim32 -j $(JOBS) --output-on-failure

# The formatting check comes first and the 32-bit tests last, so the output ends with their
# summary. The native tree's DLL tests need the DLL, so it is built before them. Every step runs
# even when an earlier one fails; the target fails if any did.
test: deps
	@status=0; \
	$(MAKE) --no-print-directory format-check || status=1; \
	$(MAKE) --no-print-directory dll || status=1; \
	$(MAKE) --no-print-directory test-native || status=1; \
	$(MAKE) --no-print-directory test-sim32 || status=1; \
	exit $$status

test-folder: dll
	@test -n "$(FOLDER)" || { echo "name the folder: make test-folder FOLDER=driver"; exit 1; }
	cmake --preset native
	cmake --build --preset native -j $(JOBS) --target test_$(FOLDER)
	ctest --test-dir build/native -j $(JOBS) -L '^$(FOLDER)$$' --output-on-failure
	cmake --preset sim32
	cmake --build --preset sim32 -j $(JOBS) --target test_$(FOLDER)
	ctest --test-dir build/sim32 -j $(JOBS) -L '^$(FOLDER)$$' --output-on-failure

format: deps
	clang-format -i $(SOURCES)

format-check: deps
	@bad=0; for f in $(SOURCES); do \
	  clang-format --dry-run --Werror "$$f" >/dev/null 2>&1 || { echo "needs make format: $$f"; bad=1; }; \
	done; \
	if [ $$bad = 0 ]; then echo "formatting: clean"; else exit 1; fi

# Each workload runs interleaved with its reference in the same process, several times, and the
# medians are compared; times are the thread's processor time, so a loaded machine stretches them
# less. Then the size of the DLL with its symbols stripped.
bench: dll
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS) --target benchmarks
	@for b in build/bench/bench/bench_*; do [ -x "$$b" ] && "$$b" | grep -v '^driver: '; done; true
	@$(MAKE) --no-print-directory dll-size

DLL ?= build/dll/QUIRNDAL.dll
STRIPPED ?= build/bench/QUIRNDAL.stripped.dll
DLL_LIMIT := 1572864
dll-size:
	@mkdir -p $(dir $(STRIPPED))
	@i686-w64-mingw32-strip -o $(STRIPPED) $(DLL)
	@size=$$(stat -c %s $(STRIPPED)); \
	awk -v s=$$size -v l=$(DLL_LIMIT) 'BEGIN { printf "stripped DLL size: %d bytes, %.2f MiB (at most %.2f MiB)%s\n", \
	    s, s / 1048576, l / 1048576, s <= l ? "" : "  MISSED" }'

# The fuzz target runs FUZZ_JOBS workers for FUZZ_SECONDS in all; the findings that the replay
# in tests/fuzz keeps are copied there by hand, once their fault is mended.
fuzz:
	$(MAKE) --no-print-directory deps EXTRA_PACKAGES="$(FUZZ_PACKAGES)"
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus build/fuzz/findings
	cmake/fixed-layout.sh build/fuzz/fuzz/fuzz_gl -max_len=4096 -timeout=30 -rss_limit_mb=4096 -fork=$(FUZZ_JOBS) \
	    -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -max_total_time=$(FUZZ_SECONDS) \
	    -artifact_prefix=build/fuzz/findings/ build/fuzz/corpus tests/fuzz/inputs

# The checks read the compile commands of the native tree and, for fuzz/, of the fuzz tree, so
# only their configuration is needed; the database they read holds one command for each file. A
# header is checked with every translation unit that includes it; the log keeps each finding once,
# without the colours and the command lines. A file that clang-tidy could not finish fails the
# run, with its messages from tidy.err.
tidy:
	$(MAKE) --no-print-directory deps EXTRA_PACKAGES="$(TIDY_PACKAGES)"
	cmake --preset native -B $(TIDY_TREE) >/dev/null
	cmake --preset fuzz -B $(TIDY_TREE)/fuzz-tree >/dev/null
	python3 cmake/tidy-database.py $(TIDY_TREE)/tidy $(TIDY_TREE) $(TIDY_TREE)/fuzz-tree
	@set -o pipefail; start=$$SECONDS; \
	run-clang-tidy -quiet -p $(TIDY_TREE)/tidy -j $(JOBS) \
	        -header-filter '^$(CURDIR)/($(TIDY_FOLDERS))/' '^$(CURDIR)/($(TIDY_FOLDERS))/' \
	        2>$(TIDY_TREE)/tidy.err | \
	    sed 's/\x1b\[[0-9;]*m//g' | \
	    awk -v count=$(TIDY_TREE)/tidy.files \
	        '/: (warning|error): /{ if (seen[$$0]++) { skip = 1; next } skip = 0 } \
	         /^[^ ]*clang-tidy[-0-9]* /{ files++; skip = 1; next } !skip { print } \
	         END { print files + 0 > count }' > $(TIDY_TREE)/tidy.log; \
	status=$$?; seconds=$$((SECONDS - start)); files=$$(cat $(TIDY_TREE)/tidy.files); \
	n=$$(grep -c ': \(warning\|error\): ' $(TIDY_TREE)/tidy.log); \
	if [ "$$status" != 0 ]; then \
	    cat $(TIDY_TREE)/tidy.log; \
	    grep -v 'warnings\? generated\.$$\|^Suppressed [0-9]* warnings\|^Use -header-filter' \
	        $(TIDY_TREE)/tidy.err; \
	    echo "clang-tidy: $$n findings; some of the $$files files did not finish"; exit 1; \
	elif [ "$$n" = 0 ]; then echo "clang-tidy: clean, $$files files in $$seconds s"; \
	else cat $(TIDY_TREE)/tidy.log; echo "clang-tidy: $$n findings in $$files files, $$seconds s"; exit 1; fi

clean:
	rm -rf build
