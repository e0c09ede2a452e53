# Set-up on a fresh Debian 12 machine: `make play` or `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build play test bench sanitize clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# Opens the game window; with no display, plays a short headless demo and writes a picture of it.
play: build
	@bash scripts/play.sh $(BUILD)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do "$$b"; done

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DRB_SANITIZE=ON -DRB_BENCH=OFF >/dev/null
	@cmake --build $(BUILD)-sanitize -j$(JOBS)
	@ctest --test-dir $(BUILD)-sanitize --output-on-failure -j$(JOBS)

clean:
	@rm -rf $(BUILD) $(BUILD)-sanitize
