# SPDX-License-Identifier: GPL-3.0-or-later
# A thin layer over the CMake presets.
.PHONY: run test build package clean fuzz soak bench screenshots quick web web-run web-test format

# Playing, packaging and measuring use the build without the tests.
BUILD := build/play
# Tests run as many at a time as the machine has cores.
JOBS ?= $(shell nproc)

# The fuzz targets of fuzz/, how long `make fuzz` runs each, and how long
# `make test` does.
FUZZERS := fuzz_number_conversion fuzz_saved_game fuzz_key_decoder fuzz_line_editor
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 15
# Game years that `make soak` plays.
SOAK_YEARS ?= 1000

# The play build: the programs alone, hardened as Debian builds them (the
# flags are in the play preset), without the tests or their packages.
build:
	@./scripts/deps.sh build
	cmake --preset play
	cmake --build --preset play -j

run: build
	cd "$(CURDIR)" && exec $(BUILD)/velmor

# The layout and the analyser's findings (.clang-format, .clang-tidy), the
# normal suite, the same suite built with clang++ and under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target
# briefly on its corpus.
test:
	@./scripts/deps.sh test
	./scripts/check-format.sh
	cmake --preset default
	cmake --build --preset default -j
	./scripts/check-tidy.sh build/default $(JOBS)
	ctest --preset default -j $(JOBS)
	cmake --preset clang
	cmake --build --preset clang -j
	ctest --preset clang -j $(JOBS)
	cmake --preset asan
	cmake --build --preset asan -j
	ctest --preset asan -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_TEST_SECONDS)
	@$(MAKE) --no-print-directory web-test

# Each fuzz target for FUZZ_SECONDS on the corpus kept in fuzz/corpus; what it
# finds new goes to build/fuzz/corpus, a failing input to build/fuzz/artifacts.
fuzz:
	@./scripts/deps.sh test
	cmake --preset fuzz
	cmake --build --preset fuzz -j
	@for f in $(FUZZERS); do \
	  seeds=fuzz/corpus/$${f#fuzz_}; found=build/fuzz/corpus/$${f#fuzz_}; \
	  mkdir -p $$found build/fuzz/artifacts; \
	  echo "$$f: $(FUZZ_SECONDS) s on $$seeds"; \
	  build/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/artifacts/$$f- $$found $$seeds > build/fuzz/$$f.log 2>&1 \
	    || { tail -n 60 build/fuzz/$$f.log; exit 1; }; \
	  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' build/fuzz/$$f.log; \
	done

# A long soak of the game on the headless console, under both sanitizers.
soak:
	@./scripts/deps.sh test
	cmake --preset asan
	cmake --build --preset asan -j --target velmor_soak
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

# The pictures of docs/screenshots from a real run of the game.
screenshots: build web
	@./scripts/deps.sh screenshots
	./scripts/screenshots.sh $(BUILD)

# The inner loop: the normal suite without the slow tests.
quick:
	@./scripts/deps.sh test
	cmake --preset default
	cmake --build --preset default -j
	ctest --preset default -j $(JOBS) -LE slow

# The browser edition: a static site in build/web, served on one fixed
# address (the browser keeps the saved games per address), and its tests in
# headless Chromium.
WEB_PORT := 8066

web:
	@./scripts/deps.sh web
	@$(MAKE) --no-print-directory web/node_modules/.package-lock.json
	cmake --preset web
	cmake --build --preset web -j

web/node_modules/.package-lock.json: web/package.json web/package-lock.json
	cd web && npm ci --no-audit --no-fund

web-run: web
	@echo "Velmor in a browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	cd build/web && exec python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The saved-game tests play the terminal edition (build/default) beside the page.
web-test: web
	@./scripts/deps.sh test
	cmake --preset default
	cmake --build --preset default -j --target velmor
	cd web && node --test --test-concurrency=1 tests/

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
