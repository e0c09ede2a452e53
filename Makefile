# Set-up on a fresh Debian 12 machine: `make play` or `make test`. Both install what is missing first.
BUILD ?= build
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# WERROR=ON makes every compiler warning fail the build (CI and development). Off in a new build
# folder, so that a newer compiler's new warning does not stop someone's build; unset, a folder
# keeps what it was configured with.
WERROR ?=
CONFIGURE_FLAGS = $(if $(WERROR),-DRB_WERROR=$(WERROR))

FUZZ_SECONDS ?= 20
WEB_BUILD ?= build-web

.PHONY: all deps configure build play test bench sanitize fuzz web web-serve clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(CONFIGURE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# Opens the game window; with no display, plays a short headless demo and writes a picture of it.
# Builds only the game itself, not the tests and benchmarks.
play: configure
	@cmake --build $(BUILD) -j$(JOBS) --target railbuddies
	@bash scripts/play.sh $(BUILD)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do "$$b"; done

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DRB_SANITIZE=ON -DRB_BENCH=OFF $(CONFIGURE_FLAGS) >/dev/null
	@cmake --build $(BUILD)-sanitize -j$(JOBS)
	@ctest --test-dir $(BUILD)-sanitize --output-on-failure -j$(JOBS)

# Each libFuzzer target for FUZZ_SECONDS, seeded from fuzz/corpus/<target>/ when there is one.
fuzz: deps
	@CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRB_FUZZ=ON -DRB_BENCH=OFF -DRB_TESTS=OFF $(CONFIGURE_FLAGS) >/dev/null
	@cmake --build $(BUILD)-fuzz -j$(JOBS) --target fuzzers
	@bash scripts/run-fuzzers.sh $(BUILD)-fuzz $(FUZZ_SECONDS)

# The game for a browser (docs/web.md): $(WEB_BUILD)/index.html with the wasm module and the data.
web: deps
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j$(JOBS)

# Serves the web build on 127.0.0.1 (PORT=8080) and prints its address.
PORT ?= 8080
web-serve: web
	@node scripts/web-serve.mjs $(WEB_BUILD) $(PORT)

clean:
	@rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz $(WEB_BUILD)
