# The commands a newcomer runs. Every target that builds first installs what is missing.
BUILD_DIR := build
JOBS ?= 2

.PHONY: setup build run test serve bench

setup:
	@scripts/setup

build: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found: the desktop window needs one."; \
	  echo "  Run it on a virtual display:   xvfb-run make run"; \
	  echo "  Or use the page in a browser:  make serve"; \
	  exit 1; \
	fi
	@$(BUILD_DIR)/tq5-desktop

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure --timeout 1800

serve: setup
	@node scripts/serve.mjs

bench: build
	@scripts/run-benchmarks
