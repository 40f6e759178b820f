# The two commands of the project: `make play` runs the game, `make test` runs every test.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: play test deps build bench clean

# With a display the game opens in a window; without one the headless demo plays instead.
play: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): playing the headless demo instead."; \
	  $(BUILD)/patrol-sim demo; \
	elif [ ! -x $(BUILD)/apps/desktop/patrol ]; then \
	  echo "The desktop client was not built (SDL2, Dear ImGui or OpenGL missing): playing the headless demo instead."; \
	  $(BUILD)/patrol-sim demo; \
	else \
	  $(BUILD)/apps/desktop/patrol; \
	fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/patrol-bench

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD)
