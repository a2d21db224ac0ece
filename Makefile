# SPDX-License-Identifier: GPL-3.0-or-later
# A thin layer over the CMake presets.
.PHONY: run test test-builds build-default build-clang build-asan build-fuzz test-run tidy-check test-default test-clang test-asan test-portable test-fuzz test-browser \
	test-under-load format-check build package clean fuzz soak bench screenshots quick web web-run web-test format

# Playing, packaging and measuring use the build without the tests.
BUILD := build/play
# Builds and tests run as many jobs at a time as the machine has cores.
JOBS ?= $(shell nproc)
# The suites run twice as many tests (the browser's: files) at a time: most
# of a test's time is its program waiting (a title's seconds, a game day, the
# answer to a key), which leaves the cores to the others.
TEST_JOBS ?= $(shell expr 2 \* $(JOBS))

# How long `make fuzz` runs each fuzz target of fuzz/, and how long `make
# test` does.
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 15
# Game years that `make soak` plays.
SOAK_YEARS ?= 1000
# `make test-under-load`: rounds of the whole `make test` on two cores, each
# kept busy by a loop beside it, as many jobs as the cores (what `make test`
# takes there) unless LOAD_JOBS says otherwise.
ROUNDS ?= 3
LOAD_CPUS ?= 0,1
LOAD_JOBS ?=

# Configures a preset and builds it, or only the targets given after it.
build_preset = cmake --preset $(1) && cmake --build --preset $(1) --parallel $(JOBS) $(if $(2),--target $(2))
# The browser tests, TEST_JOBS files at a time, each file with a browser, a
# profile and a server of its own (on a port the system gives); the
# saved-game tests play the terminal edition of build/default beside the
# page, through velmor_pty, each in a folder of its own. The results also go
# to build/browser-tests.tap, where scripts/test-under-load.sh reads the names
# of those that failed.
browser_tests = cd web && node --test --test-concurrency=$(TEST_JOBS) \
	--test-reporter=spec --test-reporter-destination=stdout \
	--test-reporter=tap --test-reporter-destination=../build/browser-tests.tap tests/

# The play build: the programs alone, hardened as Debian builds them (the
# flags are in the play preset), without the tests or their packages.
build:
	@./scripts/deps.sh build
	$(call build_preset,play)

run: build
	cd "$(CURDIR)" && exec $(BUILD)/velmor

# The layout (.clang-format), then the builds and the parts of the suite,
# TEST_PARTS at a time, each part as soon as the build it runs on is made:
# the builds, the analyser and the fuzz targets keep the processors busy,
# while a suite mostly waits for its programs (a title's seconds, a
# browser's frames), so two at once use what one would leave idle. The
# packages come first, one installer at a time. Each part's output comes
# whole once it has ended.
TEST_PARTS ?= 2
test: format-check
	@./scripts/deps.sh test
	@./scripts/deps.sh web
	@$(MAKE) --no-print-directory -j $(TEST_PARTS) --output-sync=target test-run

# The analyser's findings (.clang-tidy); the normal suite, the same built
# with clang++ and under AddressSanitizer and UndefinedBehaviorSanitizer; the
# browser tests; the portable build; each fuzz target briefly on its corpus.
# Started in this order, one at a time unless make's -j says otherwise;
# `make -k` runs every part even when one fails. The costly checks run where
# they find the most, as the test presets say (CMakePresets.json): the
# install checks in the default preset alone, the key storms there and under
# the sanitizers.
test-run: tidy-check test-default test-clang test-browser test-asan test-portable test-fuzz

tidy-check test-default: build-default
test-clang: build-clang
test-asan: build-asan
test-fuzz: build-fuzz
test-browser: build-default web

tidy-check:
	./scripts/check-tidy.sh build/default $(JOBS)

test-default test-clang test-asan:
	ctest --preset $(@:test-%=%) -j $(TEST_JOBS)

test-fuzz:
	./scripts/fuzz.sh build/fuzz $(FUZZ_TEST_SECONDS) $(JOBS)

test-browser:
	$(browser_tests)

format-check:
	./scripts/check-format.sh

# Every build that the suite runs on.
test-builds:
	@./scripts/deps.sh test
	@$(MAKE) --no-print-directory build-default build-clang build-asan build-fuzz web

build-default build-clang build-asan build-fuzz:
	$(call build_preset,$(@:build-%=%))

# The terminal edition as macOS and the BSDs build it, on this machine: with
# ALSA's pkg-config module out of sight, so that its tones go through
# PortAudio or the bell, and with the fallbacks of a system without pipe2 and
# /proc/self/exe (the portable preset). Only the test programs that link the
# terminal platform are built and run: the platform's own, the
# pseudo-terminal ones and the faults'; the others play the headless console,
# which this build leaves as it is, and the install tests check packaging.
test-portable:
	@./scripts/deps.sh test
	./scripts/pkgconfig-without.sh alsa build/pkgconfig-without-alsa
	$(call build_preset,portable)
	ctest --preset portable -j $(TEST_JOBS)

# The whole of `make test` for ROUNDS rounds pinned to the CPUs LOAD_CPUS,
# each CPU kept busy by a loop at normal priority beside it, as a small CI
# machine with neighbours runs it; names every test that failed in any round.
test-under-load: test-builds
	./scripts/test-under-load.sh $(ROUNDS) $(LOAD_CPUS) $(LOAD_JOBS)

# Each fuzz target for FUZZ_SECONDS on the corpus kept in fuzz/corpus; what it
# finds new goes to build/fuzz/corpus, a failing input to build/fuzz/artifacts.
fuzz:
	@./scripts/deps.sh test
	$(call build_preset,fuzz)
	./scripts/fuzz.sh build/fuzz $(FUZZ_SECONDS) $(JOBS)

# A long soak of the game on the headless console, under both sanitizers.
soak:
	@./scripts/deps.sh test
	$(call build_preset,asan,velmor_soak)
	build/asan/velmor_soak $(SOAK_YEARS)

# Idle cost, terminal traffic, key latency and memory of the real game beside a
# naive reference, in the terminal and in a browser; takes a few minutes.
# The browser part plays the same quiet days (the frozen time the terminal
# part prints) and holds its bytes to the terminal edition's, both sending
# 24-bit colour as a terminal that says it takes them gets them.
bench: build web
	COLORTERM=truecolor $(BUILD)/velmor_bench $(BUILD)/velmor $(BUILD)/naive_reference 3 >build/bench-terminal.txt 2>&1 \
	  || { cat build/bench-terminal.txt; exit 1; }
	@grep -v '^run ' build/bench-terminal.txt
	node bench/web/bench.mjs build/bench-terminal.txt build/emscripten/naive

# The pictures of docs/screenshots from a real run of the game; its packages
# come first, since the play build makes the driver only where libvterm is.
screenshots:
	@./scripts/deps.sh screenshots
	@$(MAKE) --no-print-directory build web
	./scripts/screenshots.sh $(BUILD)

# The inner loop: the normal suite without the slow tests.
quick:
	@./scripts/deps.sh test
	$(call build_preset,default)
	ctest --preset default -j $(JOBS) -LE slow

# The browser edition: a static site in build/web, served on one fixed
# address (the browser keeps the saved games per address), and its tests in
# headless Chromium.
WEB_PORT := 8066

web:
	@./scripts/deps.sh web
	@$(MAKE) --no-print-directory web/node_modules/.package-lock.json
	$(call build_preset,web)

web/node_modules/.package-lock.json: web/package.json web/package-lock.json
	cd web && npm ci --no-audit --no-fund

web-run: web
	@echo "Velmor in a browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	cd build/web && exec python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

web-test: web
	@./scripts/deps.sh test
	$(call build_preset,default,velmor velmor_pty)
	$(browser_tests)

# The Debian package, in build/play; the PNG icons need the package set's
# rsvg-convert before the build is configured.
package:
	@./scripts/deps.sh package
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && cpack -G DEB

# Lays the C++ sources out as .clang-format says, which `make test` checks.
format:
	./scripts/check-format.sh --fix

clean:
	rm -rf build
