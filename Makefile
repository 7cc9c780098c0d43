# make run      installs what building and running need, builds the program alone, starts it
# make install  the same set-up, then installs the program, its manual page and the examples
# make package  the same set-up, then the Debian package
# make build    installs every tool of the tests too, builds the program and the tests
# make test     the same set-up, then every test (plain, sanitized, fuzzed)
# make lint     clang-tidy and clang-format's check
# make fuzz     each fuzz target for FUZZ_SECONDS
# make bench    the benchmarks, in a release build
# make golden   records the examples' pictures as the new golden ones
# make web      the web page, built with Emscripten into build-web/
SHELL := /bin/bash
BUILD ?= build
RUN_BUILD ?= build-run
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAWDOWN_WERROR=ON
PREFIX ?= /usr/local

# Debian packages: what building and running the program needs, what making its package adds,
# and PACKAGES, everything the tests and checks need besides.
RUN_PACKAGES := cmake make g++ pkg-config libsdl2-dev libpng-dev libcli11-dev libcairo2-dev \
                libtomlplusplus-dev libgdal-dev \
                libeigen3-dev libboost-dev \
                fonts-dejavu-core
PACKAGE_TOOLS := dpkg-dev file
PACKAGES := $(RUN_PACKAGES) $(PACKAGE_TOOLS) libgtest-dev libgmock-dev libbenchmark-dev xvfb \
            xdotool x11-utils x11-apps imagemagick clang clang-tidy clang-format libclang-rt-dev \
            man-db groff-base
# GDAL's ogrinfo reads the GeoJSON data files in the tests, as a GIS would.
PACKAGES += gdal-bin
# The web page: Emscripten builds it, the browser test drives Chromium with node. The machine's
# node may come with its own npm, which Debian's npm package would conflict with.
PACKAGES += emscripten chromium nodejs
NPM_PACKAGE := $(if $(shell command -v npm),,npm)
# strace counts the reads of standard input in a test of the data reader.
PACKAGES += strace
# SciPy's exponential integral checks the fine contours' vertices apart from the program.
PACKAGES += python3-scipy
# The real readers the report tests check the PDF, SVG and PNG pages with.
PACKAGES += poppler-utils librsvg2-bin libxml2-utils

# The benchmarks' peer: the same fields computed with numpy and SciPy (bench/numpy_peer.py).
BENCH_PACKAGES := python3 python3-numpy python3-scipy

ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
WEB_BUILD ?= build-web
FUZZ_SECONDS ?= 60
FUZZ_FLAGS ?=
FUZZ_TARGETS := reader run export scenario
SOURCES = $(shell git ls-files '*.cc' '*.h' 2>/dev/null)

.PHONY: all deps deps-run deps-package deps-bench build build-run build-asan build-fuzz build-bench run \
        install package test test-asan test-fuzz fuzz bench golden lint clean web web-test-deps

all: build

# Installs those of the given Debian packages that are missing: $(call install-missing,PACKAGES)
install-missing = \
	missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -q --no-install-recommends $$missing; \
	fi

deps-run:
	@$(call install-missing,$(RUN_PACKAGES))

deps-package:
	@$(call install-missing,$(RUN_PACKAGES) $(PACKAGE_TOOLS))

deps:
	@$(call install-missing,$(PACKAGES) $(NPM_PACKAGE))

# The program alone, without its tests, so that nothing but RUN_PACKAGES is needed.
build-run: deps-run
	@cmake -S . -B $(RUN_BUILD) $(CMAKE_FLAGS) -DDRAWDOWN_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	  -DDRAWDOWN_WEB_PAGE_DIR=$(abspath $(WEB_BUILD)) > /dev/null
	@cmake --build $(RUN_BUILD) -j $(JOBS) --target drawdown

run: build-run
	@./$(RUN_BUILD)/drawdown

# make install PREFIX=...  installs the program, its manual page and the examples (DESTDIR honoured),
# and the web page when `make web` has built it
install: build-run
	DESTDIR="$(DESTDIR)" cmake --install $(RUN_BUILD)

# make package  builds the Debian package drawdown_<version>_<arch>.deb in $(RUN_BUILD)
package: deps-package build-run
	cd $(RUN_BUILD) && cpack -G DEB
	@ls $(RUN_BUILD)/drawdown_*.deb

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DDRAWDOWN_WEB_PAGE_DIR=$(abspath $(WEB_BUILD)) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: build build-asan build-fuzz web web-test-deps
	@rm -f $(BUILD)/web-page-figures.txt
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@cat $(BUILD)/web-page-figures.txt 2>/dev/null || true
	$(MAKE) --no-print-directory test-asan
	$(MAKE) --no-print-directory test-fuzz

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDRAWDOWN_WERROR=ON \
	  -DDRAWDOWN_SANITIZE=ON > /dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# detect_stack_use_after_return: a lambda kept past the function whose
# parameter it captured by reference reads a dead frame, which the plain
# stack would still hold, so only the fake stack shows it.
test-asan: build-asan
	ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The fuzz targets, built with clang, libFuzzer and both sanitizers.
build-fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DDRAWDOWN_WERROR=ON -DDRAWDOWN_TESTS=OFF -DDRAWDOWN_FUZZ=ON > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

# A fixed number of executions of each target from a fixed seed.
test-fuzz: build-fuzz
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j $(JOBS)

# Open-ended fuzzing, FUZZ_SECONDS per target (FUZZ_FLAGS=-fork=N for N processes); what it finds stays in
# $(FUZZ_BUILD)/corpus-<target>, crashes in $(FUZZ_BUILD)/crash-*.
fuzz: build-fuzz
	@for t in $(FUZZ_TARGETS); do \
	  dict=data_file; [ $$t = scenario ] && dict=scenario; \
	  mkdir -p $(FUZZ_BUILD)/corpus-$$t && \
	  ./$(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=1 \
	    -dict=fuzz/$$dict.dict -artifact_prefix=$(FUZZ_BUILD)/ -print_final_stats=1 \
	    $(FUZZ_FLAGS) $(FUZZ_BUILD)/corpus-$$t fuzz/corpus/$$t || exit 1; \
	done

# The web page: the core compiled to WebAssembly with Debian's Emscripten, whose
# tools find their JavaScript modules in /usr/share/nodejs only when told so
# (node not being Debian's own).
WEB_NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web: deps
	@NODE_PATH=$(WEB_NODE_PATH) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DDRAWDOWN_WERROR=ON > /dev/null
	@NODE_PATH=$(WEB_NODE_PATH) cmake --build $(WEB_BUILD) -j $(JOBS)

# The browser test's driver, puppeteer-core, at the versions of the lock file.
web-test-deps: tests/web/node_modules/.package-lock.json
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json | deps
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	@touch $@

# The tests are built here too, so that the release build's warnings (which
# differ from the others' with the optimiser's view) are errors in make lint.
build-bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DDRAWDOWN_WERROR=ON \
	  -DDRAWDOWN_TESTS=ON -DDRAWDOWN_BENCH=ON > /dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)

deps-bench:
	@$(call install-missing,$(BENCH_PACKAGES))

# The Google benchmarks, then the large fields against numpy and SciPy's.
bench: build-bench deps-bench
	./$(BENCH_BUILD)/bench/drawdown_bench $(BENCH_FLAGS)
	/usr/bin/python3 bench/peer_bench.py $(BENCH_BUILD)

# Records the pictures of the examples as the new golden ones in tests/golden/,
# after a change to the drawing that is meant.
golden: build
	DRAWDOWN_RECORD_GOLDEN=1 ./$(BUILD)/tests/drawdown_platform_tests --gtest_filter='*/Examples.*'

# clang-tidy over the files of one build: $(call tidy,BUILD,FOLDERS)
tidy = run-clang-tidy -p $(1) -quiet '$(CURDIR)/($(2))/' 2>&1 | \
	  grep -v -E '^(Running clang-tidy|[0-9]+ warnings generated|Suppressed|Use -header-filter|clang-tidy-14 )' ; \
	  test $${PIPESTATUS[0]} -eq 0

# The browser driver is compiled only in the web build, for WebAssembly; there
# only its own files are checked, the core's being checked in $(BUILD).
tidy_web = run-clang-tidy -p $(WEB_BUILD) -quiet -header-filter='src/platform/browser/.*' \
	  -extra-arg=--target=wasm32-unknown-emscripten \
	  -extra-arg=--sysroot=$$(NODE_PATH=$(WEB_NODE_PATH) em-config CACHE)/sysroot \
	  '$(CURDIR)/src/(platform|run)/browser/[a-z_]*\.cc' 2>&1 | \
	  grep -v -E '^(Running clang-tidy|[0-9]+ warnings generated|Suppressed|Use -header-filter|clang-tidy-14 )' ; \
	  test $${PIPESTATUS[0]} -eq 0

# The fuzz targets, benchmarks and web page live in builds of their own.
lint: build build-fuzz build-bench web
	$(call tidy,$(BUILD),src|tests)
	$(call tidy,$(FUZZ_BUILD),fuzz)
	$(call tidy,$(BENCH_BUILD),bench)
	$(tidy_web)
	clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf build build-*
